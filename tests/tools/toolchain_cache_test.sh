#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A toolchain cache is used whole or built again, never half: the cache's
# checks (toolchain/Ready.cmake) and the plan of its project (toolchain/)
# against a cache in every state it can be found in. The 64-bit ARM cache,
# whose one part is GoogleTest, stands for all: the checks are the same.
#
#   toolchain_cache_test.sh REPOSITORY
set -euo pipefail
root="$(realpath "$1")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cache="$scratch/cache"
work="$scratch/work"
target=(-DGEOMETRIE_TARGET=aarch64 -DGEOMETRIE_CACHE="$cache")

failures=0
expect() {
    local what="$1" got="$2" wanted="$3"
    if [ "$got" != "$wanted" ]; then
        echo "FAIL: $what: got '$got', wanted '$wanted'"
        failures=$((failures + 1))
    fi
}

# Today's recipe of the part, to stamp a complete fixture with; it names the
# installed GoogleTest first.
cat >"$scratch/recipe.cmake" <<'CMAKE'
include(${REPOSITORY}/toolchain/Parts.cmake)
part_recipe(recipe googletest)
file(WRITE ${OUT} "${recipe}")
CMAKE
cmake "${target[@]}" -DREPOSITORY="$root" -DOUT="$scratch/recipe" -P "$scratch/recipe.cmake"
expect "recipe's first line" "$(head -n 1 "$scratch/recipe")" "googletest $(dpkg-query -W -f='${Version}' googletest)"

files=(lib/libgtest.a lib/libgtest_main.a lib/cmake/GTest/GTestConfig.cmake)
make_part() {
    rm -rf "$cache"
    mkdir -p "$cache"
    case "$1" in
    missing) ;;
    no_stamp) mkdir -p "$cache/googletest/lib" ;;
    stamp_only) cp "$scratch/recipe" "$cache/googletest.stamp" ;;
    other_recipe)
        make_part complete
        echo "googletest 1.0" >"$cache/googletest.stamp"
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
        for f in "${files[@]}"; do
            mkdir -p "$(dirname "$cache/googletest/$f")"
            echo data >"$cache/googletest/$f"
        done
        cp "$scratch/recipe" "$cache/googletest.stamp"
        ;;
    esac
}
listing() { (cd "$cache" && find . | sort); }
# What the project's configure says it will do, its lines joined by " / ".
plan() { cmake -S "$root/toolchain" -B "$work" "${target[@]}" | sed -n 's/^-- toolchain: //p' | sed ':a;N;$!ba;s/\n/ + /g'; }

# state | what ready says | what the project's plan says | what is left of the cache
while IFS='|' read -r state problem said kept; do
    make_part "$state"
    before="$(listing)"
    expect "$state: ready" "$(cmake "${target[@]}" -P "$root/toolchain/Ready.cmake" 2>&1)" \
        "${problem:+googletest in $cache is $problem}"
    expect "$state: ready changes nothing" "$(listing)" "$before"
    rm -rf "$work"
    expect "$state: plan" "$(plan)" "${said//CACHE/$cache}"
    expect "$state: left" "$(cd "$cache" && find . -mindepth 1 -maxdepth 1 | sort | tr '\n' ' ')" "$kept"
done <<'CASES'
missing|missing|building googletest for 64-bit ARM in CACHE (logs: CACHE/logs)|./logs 
no_stamp|incomplete (no stamp)|cached googletest in CACHE is incomplete (no stamp): building it again + building googletest for 64-bit ARM in CACHE (logs: CACHE/logs)|./logs 
stamp_only|incomplete (no stamp)|cached googletest in CACHE is incomplete (no stamp): building it again + building googletest for 64-bit ARM in CACHE (logs: CACHE/logs)|./logs 
other_recipe|built from another recipe|cached googletest in CACHE is built from another recipe: building it again + building googletest for 64-bit ARM in CACHE (logs: CACHE/logs)|./logs 
file_missing|broken (lib/libgtest_main.a is missing)|cached googletest in CACHE is broken (lib/libgtest_main.a is missing): building it again + building googletest for 64-bit ARM in CACHE (logs: CACHE/logs)|./logs 
file_empty|broken (lib/libgtest.a is missing)|cached googletest in CACHE is broken (lib/libgtest.a is missing): building it again + building googletest for 64-bit ARM in CACHE (logs: CACHE/logs)|./logs 
complete|||./googletest ./googletest.stamp 
CASES

# A build stopped part-way goes on where it stopped, unless the recipe has
# changed since; a finished build whose part was damaged later starts again.
build_line="building googletest for 64-bit ARM in $cache (logs: $cache/logs)"
make_part missing
rm -rf "$work"
plan >/dev/null
touch "$work/stamps/googletest/googletest-configure"
mkdir -p "$work/googletest/build" && echo half >"$work/googletest/build/half.o"
expect "stopped: plan" "$(plan)" "resuming the googletest build in $work/googletest + $build_line"
expect "stopped: kept" "$(ls "$work/stamps/googletest/googletest-configure" "$work/googletest/build/half.o" 2>&1)" \
    "$work/googletest/build/half.o
$work/stamps/googletest/googletest-configure"

echo "googletest 1.0" >"$work/googletest.recipe"
expect "stopped, recipe changed: plan" "$(plan)" "$build_line"
expect "stopped, recipe changed: started afresh" \
    "$(ls "$work/stamps/googletest/googletest-configure" "$work/googletest/build/half.o" 2>/dev/null)" ""
expect "stopped, recipe changed: recorded" "$(cat "$work/googletest.recipe")" "$(cat "$scratch/recipe")"

mkdir -p "$work/stamps/googletest" && touch "$work/stamps/googletest/googletest-finish"
make_part file_missing
expect "finished, then damaged: plan" "$(plan)" \
    "cached googletest in $cache is broken (lib/libgtest_main.a is missing): building it again + $build_line"
expect "finished, then damaged: started afresh" "$(ls "$work/stamps/googletest/googletest-finish" 2>/dev/null)" ""

if ((failures)); then
    exit 1
fi
echo "PASS: toolchain cache"
