#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test of the real program on a machine without a display.
#
#   run-e2e.sh PROGRAM DATA_DIR OUTPUT_DIR [COMMAND...]
#
# Starts a private X server (Xvfb, display number chosen by the server
# itself), the openbox window manager and a private D-Bus session with the
# accessibility bus, then runs drive.py, which starts PROGRAM in scratch
# working directories filled from DATA_DIR and uses it with real mouse and
# keyboard input, reading it back through the accessibility tree and through
# screenshots (kept in OUTPUT_DIR). With COMMAND, runs that instead of
# drive.py inside the same environment (for looking around by hand).
#
# Every process started here is stopped by its process id when the script
# ends, whether the test passed, failed or was interrupted.
set -euo pipefail

if (($# < 3)); then
    echo "usage: $0 PROGRAM DATA_DIR OUTPUT_DIR [COMMAND...]" >&2
    exit 2
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Everything runs inside its own D-Bus session: dbus-run-session stops the
# bus daemon when this script ends, so no bus outlives the test.
if [[ -z "${GEOMETRIE_E2E_IN_SESSION:-}" ]]; then
    missing=()
    for tool in Xvfb openbox xdotool xwininfo xprop xclip import convert dbus-run-session; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [[ -x /usr/bin/python3 ]] || missing+=(/usr/bin/python3)
    if ((${#missing[@]} == 0)) && ! /usr/bin/python3 -c \
        'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null; then
        missing+=("python3-gi with gir1.2-atspi-2.0")
    fi
    if ((${#missing[@]})); then
        echo "e2e: missing tools: ${missing[*]} (tools/install-deps installs them)" >&2
        exit 1
    fi
    export GEOMETRIE_E2E_IN_SESSION=1
    # A private runtime folder for the bus and the accessibility services.
    XDG_RUNTIME_DIR="$(mktemp -d "${TMPDIR:-/tmp}/geometrie-e2e-runtime.XXXXXX")"
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@" &
    session=$!
    # An interruption is passed on to the script inside the session, which
    # stops what it started; then the session ends.
    trap 'kill -TERM $(ps -o pid=,comm= --ppid "$session" | awk '"'"'$2 == "bash" { print $1 }'"'"') 2>/dev/null' INT TERM
    status=0
    while kill -0 "$session" 2>/dev/null; do
        wait "$session" && status=0 || status=$?
    done
    rm -rf "$XDG_RUNTIME_DIR"
    exit "$status"
fi

program="$(realpath "$1")"
data="$(realpath "$2")"
output="$3"
shift 3
mkdir -p "$output"
output="$(realpath "$output")"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/geometrie-e2e.XXXXXX")"
xvfb_pid=""
openbox_pid=""

# The children of one process; all its descendants, each before its own.
children() { ps -o pid= --ppid "$1" 2>/dev/null | tr -d ' ' || true; }
descendants() {
    local child
    for child in $(children "$1"); do
        echo "$child"
        descendants "$child"
    done
}

# Stops the given processes: a polite request, a bounded wait, then force.
stop_pids() {
    local pid alive deadline
    (($#)) || return 0
    kill -TERM "$@" 2>/dev/null || true
    deadline=$((SECONDS + 5))
    while ((SECONDS < deadline)); do
        alive=0
        for pid in "$@"; do
            kill -0 "$pid" 2>/dev/null && alive=1
        done
        ((alive)) || return 0
        sleep 0.1
    done
    kill -KILL "$@" 2>/dev/null || true
}

# Processes of this session that left our process tree: the accessibility
# services, which the bus starts detached. They carry the session's private
# runtime folder in their environment, which nothing outside this run has.
# Not listed: this script, this listing, dbus-run-session and its bus daemon
# (which dbus-run-session stops after this script).
detached_session_processes() {
    local environ pid line found
    local -A skip=([$$]=1 [$BASHPID]=1 [$PPID]=1)
    [[ -n "$xvfb_pid" ]] && skip[$xvfb_pid]=1
    [[ -n "$openbox_pid" ]] && skip[$openbox_pid]=1
    for pid in $(children "$PPID"); do skip[$pid]=1; done
    for environ in /proc/[0-9]*/environ; do
        pid="${environ#/proc/}"
        pid="${pid%/environ}"
        [[ -n "${skip[$pid]:-}" ]] && continue
        found=0
        while IFS= read -r -d '' line; do
            if [[ "$line" == "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" ]]; then
                found=1
                break
            fi
        done 2>/dev/null <"$environ" || true
        ((found)) && echo "$pid"
    done
    return 0
}

cleanup() {
    local status=$?
    trap - EXIT INT TERM
    # Whatever the driver left running (the program, a clipboard owner),
    # then the driver itself.
    local leftovers=() pid
    for pid in $(children $$); do
        [[ "$pid" == "$xvfb_pid" || "$pid" == "$openbox_pid" ]] && continue
        leftovers+=($(descendants "$pid") "$pid")
    done
    stop_pids "${leftovers[@]}"
    # The accessibility services go before the X server; the session's bus
    # daemon is stopped by dbus-run-session after this script.
    local detached=($(detached_session_processes))
    if ((${#detached[@]})); then
        echo "e2e: stopping" $(ps -o pid=,comm= -p "${detached[*]}" 2>/dev/null) >&2
        stop_pids "${detached[@]}"
    fi
    [[ -n "$openbox_pid" ]] && stop_pids "$openbox_pid"
    [[ -n "$xvfb_pid" ]] && stop_pids "$xvfb_pid"
    rm -rf "$scratch"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits until a command succeeds, at most $1 seconds.
wait_for() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        if ((SECONDS >= deadline)); then
            echo "e2e: timed out waiting for: $*" >&2
            return 1
        fi
        sleep 0.1
    done
}

# The X server picks a free display itself and writes its number when it
# accepts connections. 96 dots per inch: the window's layout is designed
# for it.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
    9>"$scratch/display" >"$output/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 20 test -s "$scratch/display"
export DISPLAY=":$(head -n1 "$scratch/display")"

openbox --sm-disable >"$output/openbox.log" 2>&1 &
openbox_pid=$!
wait_for 20 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

echo "e2e: display $DISPLAY, screenshots in $output"
# In the background, so that an interruption reaches the trap at once.
if (($#)); then
    "$@" &
else
    /usr/bin/python3 "$here/drive.py" --program "$program" --data "$data" --output "$output" &
fi
wait $!
