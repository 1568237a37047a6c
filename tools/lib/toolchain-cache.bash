# SPDX-License-Identifier: GPL-3.0-or-later
# What tools/windows and tools/web share: their terminal lines and logs, the
# Debian packages and sources they need, and their toolchain cache, which the
# CMake project in toolchain/ builds.
#
# The sourcing script sets: tool (its name, for messages), cache (the cache
# folder), jobs, packages (the Debian packages it needs), toolchain_target
# (windows or web: toolchain/<target>.cmake), root, build (the program's
# build folder) and usage (its commands, for the usage line).
# shellcheck disable=SC2154 # all of these come from the sourcing script

# One line per stage on the terminal; the details go to a log file per stage.
say() { printf '== %s\n' "$*"; }
die() {
    printf '%s: %s\n' "$tool" "$*" >&2
    exit 1
}

# Runs a command at the lowest priority with its output in a log; on failure
# shows the end of the log and stops.
logged() {
    local log="$1"
    shift
    mkdir -p "$(dirname "$log")"
    if ! nice -n 19 "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        die "failed: $* (full log: $log)"
    fi
}

# Installs those of the given packages that are missing.
install_packages() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if ((${#missing[@]})); then
        say "installing ${missing[*]}"
        logged "$cache/logs/apt-update.log" apt-get update
        logged "$cache/logs/apt-install.log" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# apt-get source needs deb-src entries: the same mirrors and suites as the
# binary ones, written once into a file of our own.
enable_sources() {
    local list=/etc/apt/sources.list.d/geometrie-deb-src.sources
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    say "adding deb-src entries for the configured Debian mirrors ($list)"
    {
        local f
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -e "$f" ] || continue
            sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f"
            echo
        done
    } >"$list.tmp"
    if [ -f /etc/apt/sources.list ]; then
        sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/geometrie-deb-src.list
    fi
    mv "$list.tmp" "$list"
    logged "$cache/logs/apt-update.log" apt-get update
}

# Prints the first part of the cache that is not usable, in one line, and
# returns 1; returns 0 when every part is there, built from today's recipe.
# Changes nothing.
cache_ready() {
    local problem
    problem="$(cmake -DGEOMETRIE_TARGET="$toolchain_target" -DGEOMETRIE_CACHE="$cache" \
        -P "$root/toolchain/Ready.cmake" 2>&1)"
    [ -z "$problem" ] || {
        echo "$problem"
        return 1
    }
}

# The cache's parts that are not usable built again (toolchain/), one run at
# a time, at the lowest priority.
toolchain() {
    mkdir -p "$cache/logs"
    exec 9>"$cache/.lock"
    flock -n 9 || {
        say "another run is building the cache in $cache; waiting for it"
        flock 9
    }
    install_packages "${packages[@]}"
    enable_sources
    if ! cache_ready >/dev/null; then
        logged "$cache/logs/toolchain-configure.log" cmake -G Ninja -S "$root/toolchain" -B "$cache/.build" \
            -DGEOMETRIE_TARGET="$toolchain_target" -DGEOMETRIE_CACHE="$cache" -DGEOMETRIE_JOBS="$jobs"
        sed -n 's/^-- toolchain: /== /p' "$cache/logs/toolchain-configure.log"
        # One part at a time, each with $jobs jobs; each step in one line.
        local log="$cache/logs/toolchain-build.log"
        if ! nice -n 19 cmake --build "$cache/.build" -j 1 2>&1 | tee "$log" |
            sed -un 's/^\[[0-9]*\/[0-9]*\] \(Performing \(download\|configure\|build\|install\) step for .*\|.* is in .*\)$/== \1/p'; then
            tail -n 40 "$log" >&2
            die "failed: the toolchain cache's build (full log: $log; each step's in $cache/logs)"
        fi
    fi
    say "toolchain cache ready in $cache ($(du -sh --exclude=.build --exclude=logs "$cache" | cut -f1))"
    # Released here, so that no program started later (wineserver) holds it.
    exec 9>&-
}

# --- The program's build in $build, through its preset (CMakePresets.json) ---

configure_project() {
    say "configuring the $toolchain_target build in $build"
    (cd "$root" && logged "$build/logs/configure.log" cmake --preset "$toolchain_target" -B "$build")
}

# Builds the given targets, or everything.
build_project() {
    local targets=()
    (($#)) && targets=(--target "$@")
    say "building ${*:-everything} for $toolchain_target (log: $build/logs/build.log)"
    logged "$build/logs/build.log" cmake --build "$build" -j "$jobs" "${targets[@]}"
}

project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt"
}

# The command line of tools/windows and tools/web: runs as root, ready and
# toolchain, or the script's own command function cmd_<name> with the
# remaining arguments.
run_command() {
    [ "$(id -u)" -eq 0 ] || die "run as root: it installs Debian packages and writes $cache"
    local command="${1:-}"
    shift || true
    case "$command" in
    ready) cache_ready ;;
    toolchain) toolchain ;;
    *)
        if [ -n "$command" ] && declare -F "cmd_$command" >/dev/null; then
            "cmd_$command" "$@"
        else
            echo "usage: bash $tool $usage" >&2
            exit 2
        fi
        ;;
    esac
}
