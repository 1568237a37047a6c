#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine: a silent install for all users into a
# fresh Wine prefix installs exactly the files of the release zip, the
# shortcuts start the program in its own folder, where it opens its window,
# and a silent uninstall leaves no file, shortcut or registry entry behind.
# Needs an X display (xvfb-run) for the program's window.
#
# Usage: windows_installer_test.sh SETUP_EXE RELEASE_ZIP WORK_DIR
set -euo pipefail

setup="$(realpath "$1")"
zip="$(realpath "$2")"
work="$3"
[ -n "${DISPLAY:-}" ] || {
    echo "FAIL: no X display; run under xvfb-run" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
at_exit() { wineserver -k 2>/dev/null || true; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "-- $*"; }
# shellcheck source=tests/support/shell_test_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_test_helpers.sh"

wineboot -i >/dev/null 2>&1
wineserver -w
drive_c="$WINEPREFIX/drive_c"
instdir="$drive_c/Program Files/Geometrie"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Geometrie'

# Everything outside Windows' own folder and the temporary folders.
snapshot() {
    (cd "$drive_c" && find . | grep -v -E '^\./(windows|users/[^/]+/(Temp|AppData/Local/Temp))(/|$)' | sort)
}
# The working directory a shortcut (.lnk) sets: its WORKING_DIR string.
shortcut_folder() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
pos = 0x4C
if flags & 0x01:  # HasLinkTargetIDList
    pos += 2 + struct.unpack_from("<H", data, pos)[0]
if flags & 0x02:  # HasLinkInfo
    pos += struct.unpack_from("<I", data, pos)[0]
unicode = flags & 0x80
for bit in (0x04, 0x08, 0x10):  # name, relative path, working directory
    if flags & bit:
        count = struct.unpack_from("<H", data, pos)[0]
        size = count * 2 if unicode else count
        text = data[pos + 2:pos + 2 + size].decode("utf-16-le" if unicode else "latin-1")
        pos += 2 + size
        if bit == 0x10:
            print(text.rstrip("\0"))
PY
}

snapshot >"$work/before.txt"

step "silent install with the desktop shortcut"
wine "$setup" /S /DESKTOP || fail "the installer ended with $?"
wineserver -w
[ -d "$instdir" ] || fail "nothing installed in Program Files\\Geometrie"

step "installed files are the zip's files"
mkdir "$work/zip"
(cd "$work/zip" && unzip -q "$zip")
unzipped="$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d)"
diff -r -x uninstall.exe "$unzipped" "$instdir" || fail "the installer and the zip install different files"
[ -f "$instdir/uninstall.exe" ] || fail "no uninstaller"

step "Start-menu and desktop shortcuts start the program in its folder"
for lnk in "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Geometrie.lnk" \
    "$drive_c/users/Public/Desktop/Geometrie.lnk"; do
    [ -f "$lnk" ] || fail "no shortcut ${lnk#"$drive_c"/}"
    folder="$(shortcut_folder "$lnk")"
    [ "$folder" = 'C:\Program Files\Geometrie' ] || fail "${lnk#"$drive_c"/} starts in '$folder'"
done

step "registered in Programs and Features"
wine reg query "$uninstall_key" /reg:64 >"$work/key.txt" 2>&1 || fail "no uninstall entry"
for value in DisplayName DisplayVersion UninstallString InstallLocation; do
    grep -q "$value" "$work/key.txt" || fail "the uninstall entry has no $value"
done

step "the program, started in the shortcut's folder, opens its window and closes with 0"
(cd "$instdir" && exec wine geometrie.exe) >"$work/program.log" 2>&1 &
program=$!
xdotool search --sync --onlyvisible --name 'obvodu a obsahu geometrick' >/dev/null &
finder=$!
if ! wait_for_exit "$finder" 60; then
    kill "$finder"
    fail "no program window within 60 s"
fi
import -window root "$work/installed-program.png" 2>/dev/null || true
# Without /F, taskkill asks the window to close, as the close button does.
wine taskkill /IM geometrie.exe >/dev/null 2>&1
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with $status"

step "silent uninstall leaves nothing behind"
wine "C:\\Program Files\\Geometrie\\uninstall.exe" /S || fail "the uninstaller ended with $?"
# The uninstaller goes on from a copy of itself in the temporary folder.
wineserver -w
snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "files left after uninstalling"
if wine reg query "$uninstall_key" /reg:64 >/dev/null 2>&1; then
    fail "the uninstall entry is still there"
fi
echo "PASS: windows installer"
