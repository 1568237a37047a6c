#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test of the Windows release under Wine, as a user meets it.
#
#   wine_e2e.sh RELEASE_DIR OUTPUT_DIR
#
# RELEASE_DIR is the unpacked release (geometrie.exe, its DLLs and the ten
# content files). Runs inside a private X server (xvfb-run) with the openbox
# window manager, in the Wine prefix $WINEPREFIX (made if missing), on an
# English system so that Wine's own texts are its English ones. Each step
# works on a fresh copy of the release, uses real mouse and keyboard input
# through xdotool, reads the results through the clipboard and keeps a
# screenshot in OUTPUT_DIR. Steps: the start-up window and a calculation,
# a conversion error, a missing picture at start-up, start /max, start /min,
# the session's end.
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 RELEASE_DIR OUTPUT_DIR" >&2
    exit 2
fi
release="$(realpath "$1")"
output="$2"
mkdir -p "$output"
output="$(realpath "$output")"
# Screenshots of an earlier run would mix with this one's.
rm -f "$output"/[0-9][0-9]-*.png

for tool in wine wineserver openbox xdotool xwininfo xprop xclip import; do
    command -v "$tool" >/dev/null || {
        echo "wine e2e: missing tool $tool (tools/windows installs it)" >&2
        exit 1
    }
done
[ -n "${DISPLAY:-}" ] || {
    echo "wine e2e: no X display; run it under xvfb-run" >&2
    exit 1
}

export LC_ALL=en_US.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-geometrie-e2e}"
# shellcheck source=tests/support/shell_test_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test_helpers.sh"
program_pid=""
# The window manager goes after Wine (it is in $pids).
at_exit() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    wineserver -k 2>/dev/null || true
}

failures=0
step=0
say() { printf '  %s\n' "$*"; }
fail() {
    printf '  FAILED: %s\n' "$*"
    failures=$((failures + 1))
}
shot() {
    step=$((step + 1))
    import -window root "$output/$(printf '%02d' "$step")-$1.png"
}

# The program's window and its message boxes, by their captions.
readonly main_caption="obvodu a obsahu"
readonly box_caption="^geometrie$"

# Waits up to 30 s for a visible window whose caption matches; prints its id.
wait_window() {
    local id
    for _ in $(seq 300); do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

count_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }

# Places in the window's client area (its centre), as designed.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
radius=(68 530)     # "Poloměr r"
perimeter=(220 484) # "Obvod"
area=(221 530)      # "Obsah"
circle=(213 415)    # "Kružnice"
calculate=(333 532) # "Výpočet"

# What a field holds: selected and copied, as a user would.
field_text() {
    printf '' | xclip -selection clipboard
    click_at "$1" "$2" "$3"
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null || true
}

# A message box's text: Ctrl+C copies it on Windows.
box_text() {
    printf '' | xclip -selection clipboard
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key --window "$1" ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true
}

# Starts the program from a fresh copy of the release without the given
# files, in that folder, with `start`'s options if any.
start_program() {
    local missing=() start=()
    while (($#)) && [ "$1" != "--" ]; do
        missing+=("$1")
        shift
    done
    (($#)) && shift && start=("$@")
    rm -rf "$root/app"
    cp -r "$release" "$root/app"
    for f in "${missing[@]}"; do
        rm -f "$root/app/$f"
    done
    if ((${#start[@]})); then
        (cd "$root/app" && exec wine start /wait "${start[@]}" geometrie.exe) &
    else
        (cd "$root/app" && exec wine geometrie.exe) &
    fi
    program_pid=$!
}

# Waits up to 15 s for the program to end after $1 (what asked it to) and
# checks that it ended with exit code 0.
expect_exit_zero() {
    local code=0
    if ! wait_for_exit "$program_pid" 15; then
        fail "the program did not end after $1"
        kill "$program_pid" 2>/dev/null || true
    fi
    wait "$program_pid" || code=$?
    program_pid=""
    if [ "$code" -eq 0 ]; then say "ended after $1 with exit code 0"; else fail "exit code $code after $1"; fi
}

# Closes the window with Alt+F4 and checks the exit code.
close_and_check_exit() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key alt+F4
    expect_exit_zero "Alt+F4"
}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi
openbox >/dev/null 2>&1 &
pids+=("$!")
sleep 1

echo "1. start-up window, circle r = 10"
start_program
window="$(wait_window "$main_caption")" || {
    fail "no window"
    exit 1
}
sleep 1.5
read -r sw sh < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
frame="$(xwininfo -tree -id "$window" | awk '/Parent window id:/ { print $4 }')"
read -r fx fy fw fh < <(xwininfo -id "$frame" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
say "frame at $fx,$fy, outer size ${fw}x$fh on a ${sw}x$sh screen"
# The window manager's frame is the Windows frame, give or take its own
# one-pixel border and title bar.
dx=$((fx + fw / 2 - sw / 2)) dy=$((fy + fh / 2 - sh / 2))
if ((fw >= 800 && fw <= 802 && fh >= 600 && fh <= 602 && dx * dx <= 16 && dy * dy <= 16)); then
    say "centred, 800 x 600"
else
    fail "the window is not centred at 800 x 600"
fi
shot startup
click_at "$window" "${circle[@]}"
sleep 0.5
xdotool mousemove --window "$window" "${radius[@]}" click --repeat 3 1
xdotool key ctrl+a
xdotool type --delay 50 10
click_at "$window" "${calculate[@]}"
sleep 0.5
got_perimeter="$(field_text "$window" "${perimeter[@]}")"
got_area="$(field_text "$window" "${area[@]}")"
say "Obvod \"$got_perimeter\", Obsah \"$got_area\""
[ "$got_perimeter" = "62.8318530717959" ] || fail "Obvod is \"$got_perimeter\""
[ "$got_area" = "314.159265358979" ] || fail "Obsah is \"$got_area\""
shot circle

echo "2. a text that is not a number"
printf 'abc' | xclip -selection clipboard
xdotool mousemove --window "$window" "${radius[@]}" click 1
xdotool key ctrl+a ctrl+v
click_at "$window" "${calculate[@]}"
if box="$(wait_window "$box_caption")"; then
    sleep 0.5
    shot conversion-error
    text="$(box_text "$box")"
    boxes="$(count_windows "$box_caption")"
    say "$boxes box: $(grep -F "valid" <<<"$text" || echo "$text")"
    grep -qxF "'abc' is not a valid floating point value." <<<"$text" ||
        fail "the box says: $text"
    [ "$boxes" -eq 1 ] || fail "$boxes boxes"
    xdotool key Return
    sleep 0.5
    [ "$(count_windows "$box_caption")" -eq 0 ] || fail "the box stayed open"
else
    fail "no error box"
    shot conversion-error
fi
close_and_check_exit "$window"

echo "3. obd.jpg missing at start-up"
start_program obd.jpg
if box="$(wait_window "$box_caption")"; then
    sleep 0.5
    shot missing-picture
    text="$(box_text "$box")"
    say "box: $(grep -F "obd.jpg" <<<"$text" || echo "$text")"
    # Wine's wording of the system's text for a missing file.
    grep -qE '^Cannot open file "[A-Z]:\\.*\\app\\obd\.jpg"\. File not found\.$' <<<"$text" ||
        fail "the box says: $text"
    xdotool key Return
else
    fail "no start-up box"
    shot missing-picture
fi
# The window opens as designed, without what its creation would have done.
if window="$(wait_window "^Form1$")"; then
    sleep 0.5
    shot after-missing-picture
    close_and_check_exit "$window"
else
    fail "no window after the box"
fi

echo "4. start /max"
start_program -- /max
window="$(wait_window "$main_caption")" || {
    fail "no window"
    exit 1
}
sleep 1.5
state="$(xprop -id "$window" _NET_WM_STATE)"
say "$state"
if grep -q _NET_WM_STATE_MAXIMIZED_VERT <<<"$state" && grep -q _NET_WM_STATE_MAXIMIZED_HORZ <<<"$state"; then
    say "maximised"
else
    fail "not maximised"
fi
shot maximised
close_and_check_exit "$window"

echo "5. start /min"
start_program -- /min
window=""
for _ in $(seq 300); do
    window="$(xdotool search --name "$main_caption" 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "no window"
else
    sleep 1.5
    # Not checked: whether it took the activation. openbox names it active,
    # though Wine shows it only with SWP_NOACTIVATE; the cause is open.
    state="$(xprop -id "$window" WM_STATE | sed -n 's/.*window state: //p')"
    say "window state $state"
    [ "$state" = "Iconic" ] || fail "not minimised"
    shot minimised
    # Without /F taskkill asks the window to close, as its close button does.
    wine taskkill /IM geometrie.exe >/dev/null 2>&1 || true
    expect_exit_zero "taskkill"
fi

echo "6. the session ends"
start_program
window="$(wait_window "$main_caption")" || {
    fail "no window"
    exit 1
}
sleep 1
wine wineboot --end-session >/dev/null 2>&1 || true
expect_exit_zero "the session's end"

echo "screenshots in $output"
if ((failures)); then
    echo "wine e2e: $failures failures"
    exit 1
fi
echo "wine e2e: passed"
