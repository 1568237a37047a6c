#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts and ends the real program where the login has no D-Bus session bus
# (no DBUS_SESSION_BUS_ADDRESS, no bus socket in the runtime folder), with a
# fresh home folder, offscreen and on an X server. Afterwards no process it
# started may be left running and no file may be left in the home folder; and
# where strace can follow it, it must not have started any other program
# (libdbus would start dbus-launch, which makes the bus daemon).
# Usage: no_session_bus_test.sh PROGRAM DATA_DIR
set -euo pipefail

program="$1"
data="$2"
# shellcheck source=tests/support/shell_test_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test_helpers.sh"

output=""
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$output" ]; then
        echo "The program's output:" >&2
        cat "$output" >&2
    fi
    exit 1
}

command -v Xvfb >/dev/null || { echo "Xvfb is missing (tools/install-deps installs it)"; exit 77; }
start_xvfb || fail "Xvfb did not start"

tracer=()
# A sanitizer build keeps its settings; LeakSanitizer cannot work under
# strace, so a traced run leaves the leak check to the other tests.
sanitizers=()
for variable in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!variable:-}" ] && sanitizers+=("$variable=${!variable}")
done
if command -v strace >/dev/null && strace -f -qq -o /dev/null true 2>/dev/null; then
    tracer=(strace -f -qq -e trace=execve -o "$root/execs")
    sanitizers+=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
else
    echo "strace cannot follow processes here: the check of started programs is left out"
fi

caption="Výpočet obvodu a obsahu geometrických obrazců"
for platform in offscreen xcb; do
    home="$root/home-$platform"
    runtime="$root/runtime-$platform"
    mkdir -p "$home"
    mkdir -m 700 "$runtime"
    # Every process the program starts inherits this mark.
    mark="GEOMETRIE_NO_BUS_TEST=$$-$platform"
    output="$root/output-$platform"
    rm -f "$root/execs"
    (cd "$data" && exec env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" \
        DISPLAY="$display" QT_QPA_PLATFORM="$platform" "$mark" "${sanitizers[@]}" \
        "${tracer[@]}" "$program" >"$output" 2>&1) &
    pid=$!
    pids+=("$pid")
    if [ "$platform" = xcb ]; then
        for _ in $(seq 200); do
            DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -q "\"$caption\"" && break
            sleep 0.05
        done
        DISPLAY="$display" xwininfo -root -tree | grep -q "\"$caption\"" ||
            fail "$platform: no window with the caption appeared"
    else
        sleep 2
    fi
    kill -0 "$pid" 2>/dev/null || fail "$platform: the program ended by itself"
    # The termination request reaches the program, not the tracer.
    if ((${#tracer[@]})); then
        target="$(pgrep -f -P "$pid" -- "$program" || true)"
        [ -n "$target" ] || target="$(pgrep -n -f -- "^$program$" || true)"
    else
        target="$pid"
    fi
    [ -n "$target" ] || fail "$platform: the program's process was not found"
    kill -TERM "$target"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$platform: exit code $status after a termination request"
    sleep 0.5

    left=()
    for proc in /proc/[0-9]*; do
        if { tr '\0' '\n' <"$proc/environ"; } 2>/dev/null | grep -qxF "$mark"; then
            left+=("$(basename "$proc") $(cat "$proc/comm" 2>/dev/null)")
            kill "$(basename "$proc")" 2>/dev/null || true
        fi
    done
    ((${#left[@]} == 0)) || fail "$platform: left running: ${left[*]}"
    files="$(cd "$home" && find . -mindepth 1)"
    [ -z "$files" ] || fail "$platform: left in the home folder: $files"
    if [ -f "$root/execs" ]; then
        others="$(grep 'execve(' "$root/execs" | grep -vF "execve(\"$program\"" || true)"
        [ -z "$others" ] || fail "$platform: started other programs: $others"
    fi
    echo "$platform: nothing left behind"
done
