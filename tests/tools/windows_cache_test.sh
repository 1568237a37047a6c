#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows toolchain cache is used whole or built again, never half:
# tools/windows' checks against caches in every state it can be found in.
#
#   windows_cache_test.sh REPOSITORY
# shellcheck disable=SC2154 # cache and the file lists come from tools/windows
set -euo pipefail
root="$(realpath "$1")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export GEOMETRIE_WINDOWS_CACHE="$scratch/cache"
# Defines cache, the parts' file lists and the checks, and does nothing else.
# shellcheck source=/dev/null
source "$root/tools/windows"
# The recipe names Debian package versions; here one per part is enough.
recipe() { echo "recipe of $1"; }

failures=0
expect() {
    local what="$1" got="$2" wanted="$3"
    if [ "$got" != "$wanted" ]; then
        echo "FAIL: $what: got '$got', wanted '$wanted'"
        failures=$((failures + 1))
    fi
}

# A googletest part in the given state.
make_part() {
    rm -rf "$cache"
    mkdir -p "$cache"
    case "$1" in
    missing) ;;
    no_stamp) mkdir -p "$cache/googletest/lib" ;;
    stamp_only) echo "recipe of googletest" >"$cache/googletest.stamp" ;;
    other_recipe)
        make_part complete
        echo "recipe of an older googletest" >"$cache/googletest.stamp"
        ;;
    file_missing)
        make_part complete
        rm "$cache/googletest/lib/libgtest_main.a"
        ;;
    file_empty)
        make_part complete
        : >"$cache/googletest/lib/libgtest.a"
        ;;
    complete)
        local f
        for f in "${googletest_files[@]}"; do
            mkdir -p "$(dirname "$cache/googletest/$f")"
            echo data >"$cache/googletest/$f"
        done
        echo "recipe of googletest" >"$cache/googletest.stamp"
        ;;
    esac
}

# state | problem | what remains after cache_complete
while IFS='|' read -r state problem kept; do
    make_part "$state"
    expect "$state: problem" "$(cache_problem googletest "${googletest_files[@]}")" "$problem"
    said="$(cache_complete googletest "${googletest_files[@]}" && echo usable || echo rebuild)"
    expect "$state: decision" "${said##*$'\n'}" "$([ -z "$problem" ] && echo usable || echo rebuild)"
    if [ -n "$problem" ] && [ "$problem" != "missing" ]; then
        expect "$state: one line" "$(grep -c "is $problem: building it again" <<<"$said")" 1
    fi
    expect "$state: left" "$(cd "$cache" && find . -mindepth 1 -maxdepth 1 | sort | tr '\n' ' ')" "$kept"
done <<'CASES'
missing|missing|
no_stamp|incomplete (no stamp)|
stamp_only|incomplete (no stamp)|
other_recipe|built from another recipe|
file_missing|broken (lib/libgtest_main.a is missing)|
file_empty|broken (lib/libgtest.a is missing)|
complete||./googletest ./googletest.stamp 
CASES

# ready changes nothing and names the first part that is not usable.
make_part file_missing
mkdir -p "$cache/libjpeg-turbo"
echo "recipe of libjpeg-turbo" >"$cache/libjpeg-turbo.stamp"
for f in "${jpeg_files[@]}"; do
    mkdir -p "$(dirname "$cache/libjpeg-turbo/$f")"
    echo data >"$cache/libjpeg-turbo/$f"
done
before="$(cd "$cache" && find . | sort)"
if said="$(cache_ready)"; then
    expect "ready with a broken part" "ready" "not ready"
fi
expect "ready names the part" "$said" "googletest in $cache is broken (lib/libgtest_main.a is missing)"
expect "ready changes nothing" "$(cd "$cache" && find . | sort)" "$before"

if ((failures)); then
    exit 1
fi
echo "PASS: windows cache"
