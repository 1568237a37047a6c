# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the shell tests share, sourced at the point where a test begins its
# work:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test_helpers.sh"
#
# Sourcing makes $root, a fresh temporary folder, and $pids, the list of the
# processes the test starts (pids+=("$!")). However the script ends, the
# function at_exit runs first if the test defines one, then every process in
# $pids is asked to end and $root is removed.

root="$(mktemp -d "${TMPDIR:-/tmp}/geometrie-test.XXXXXX")"
pids=()
shell_test_cleanup() {
    if declare -F at_exit >/dev/null; then at_exit || true; fi
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$root"
}
trap shell_test_cleanup EXIT

# Starts a private X server on a display it picks itself and sets $display
# (":1") once the server accepts clients; status 1 when it did not start
# within 5 s.
start_xvfb() {
    exec 9>"$root/display"
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    pids+=("$!")
    local _
    for _ in $(seq 100); do
        [ -s "$root/display" ] && break
        sleep 0.05
    done
    [ -s "$root/display" ] || return 1
    # shellcheck disable=SC2034 # for the test that sourced this
    display=":$(cat "$root/display")"
}

# Waits up to $2 seconds for the process $1 to end: status 0 as soon as it
# has ended, 1 when it is still running then.
#   wait_for_exit "$program" 15 || fail "the program did not end"
wait_for_exit() {
    local _
    for _ in $(seq $(($2 * 10))); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$1" 2>/dev/null
}
