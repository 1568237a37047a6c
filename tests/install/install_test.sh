#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the program into a temporary DESTDIR and starts the installed
# program as its launcher does: from the launcher's working directory.
# Usage: install_test.sh BUILD_DIR APP_ID
set -euo pipefail

build="$1"
app_id="$2"
# shellcheck source=tests/support/shell_test_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test_helpers.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root/destdir" cmake --install "$build" --prefix /usr >/dev/null
installed="$root/destdir"
launcher="$installed/usr/share/applications/$app_id.desktop"
[ -f "$launcher" ] || fail "no launcher installed"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$launcher" || fail "the launcher does not validate"
fi
exec_line="$(sed -n 's/^Exec=//p' "$launcher")"
content="$(sed -n 's/^Path=//p' "$launcher")"
[ "$content" = /usr/share/geometrie ] || fail "launcher's working directory is $content"
[ -x "$installed/usr/bin/$exec_line" ] || fail "launcher runs '$exec_line', which is not installed"
for file in uvod.txt M1.txt M2.txt M3.txt M4.txt M5.txt obd.jpg troj.jpg lich.jpg kruz.jpg; do
    cmp -s "$installed$content/$file" "$(dirname "$0")/../../data/$file" || fail "$file not installed as in data/"
done
for size in 16 32 48 64 128 256; do
    [ -f "$installed/usr/share/icons/hicolor/${size}x${size}/apps/geometrie.png" ] || fail "no ${size}px icon"
done

export XDG_RUNTIME_DIR="$root/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
program="$installed/usr/bin/$exec_line"

# Offscreen: it starts, keeps running, and ends with 0 when asked to.
(cd "$installed$content" && QT_QPA_PLATFORM=offscreen exec "$program") &
pid=$!
pids+=("$pid")
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the installed program ended by itself"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after a termination request"

# On a display: the window gets its caption, which start-up sets only after
# it has read its picture, and no error box appears.
start_xvfb || fail "Xvfb did not start"
export DISPLAY="$display"
(cd "$installed$content" && QT_QPA_PLATFORM=xcb exec "$program") &
pid=$!
pids+=("$pid")
caption="Výpočet obvodu a obsahu geometrických obrazců"
for _ in $(seq 200); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"$caption\"" && break
    sleep 0.05
done
tree="$(xwininfo -root -tree)"
grep -q "\"$caption\"" <<<"$tree" || fail "no window with the caption appeared"
! grep -q '"geometrie": ("geometrie"' <<<"$tree" || fail "an error box appeared"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status on the display"
echo "installed program starts from its launcher's folder"
