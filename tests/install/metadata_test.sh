#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the program into a temporary DESTDIR and checks what software
# centres and desktops read from it: the launcher and the AppStream metadata
# pass their validators, name each other, and agree with the program's
# version and screenshot, as do the manual pages and the changelog.
# Usage: metadata_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail

build="$1"
app_id="$2"
version="$3"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

for tool in appstreamcli desktop-file-validate; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash tools/install-deps installs it)"
        exit 77
    fi
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

installed="$root/destdir"
DESTDIR="$installed" cmake --install "$build" --prefix /usr >/dev/null
launcher="$installed/usr/share/applications/$app_id.desktop"
metainfo="$installed/usr/share/metainfo/$app_id.metainfo.xml"
[ -f "$launcher" ] || fail "no launcher $app_id.desktop installed"
[ -f "$metainfo" ] || fail "no metadata $app_id.metainfo.xml installed"

# Hints count as failures too: the launcher prints nothing when it is clean.
report="$(desktop-file-validate "$launcher" 2>&1)" || fail "the launcher does not validate: $report"
[ -z "$report" ] || fail "the launcher validates with remarks: $report"
# On the installed tree, so that the metadata's launcher is looked up where a
# software centre looks for it; --strict fails on anything but pedantic hints.
appstreamcli validate-tree --no-net --strict --explain "$installed" || fail "the metadata does not validate"

# What the validators cannot know: the metadata describes this program.
screenshot_size="$(od -An -tu1 -j16 -N8 "$source_dir/docs/screenshot.png" |
    awk '{ printf "%d %d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')"
python3 - "$metainfo" "$app_id" "$version" "$screenshot_size" "$installed" <<'EOF' || exit 1
import os, sys
import xml.etree.ElementTree as ET

path, app_id, version, screenshot_size, root = sys.argv[1:]
component = ET.parse(path).getroot()
problems = []

if component.findtext("id") != app_id:
    problems.append(f"id is {component.findtext('id')!r}, not {app_id!r}")
launchables = [l.text for l in component.findall("launchable[@type='desktop-id']")]
if launchables != [f"{app_id}.desktop"]:
    problems.append(f"launchable is {launchables}, not the launcher {app_id}.desktop")

provides = component.find("provides")
binaries = [b.text for b in provides.findall("binary")] if provides is not None else []
ids = [i.text for i in provides.findall("id")] if provides is not None else []
if not binaries:
    problems.append("provides no binary")
for binary in binaries:
    if not os.access(os.path.join(root, "usr/bin", binary), os.X_OK):
        problems.append(f"provides the binary {binary!r}, which is not installed")
if f"{app_id}.desktop" not in ids:
    problems.append(f"does not provide the launcher {app_id}.desktop")

releases = component.findall("releases/release")
if not releases or releases[0].get("version") != version:
    newest = releases[0].get("version") if releases else None
    problems.append(f"newest release is {newest!r}, the program is {version}")
elif not releases[0].get("date"):
    problems.append(f"release {version} has no date")

categories = {c.text for c in component.findall("categories/category")}
if not {"Education", "Math"} <= categories:
    problems.append(f"categories are {sorted(categories)}")

lang = "{http://www.w3.org/XML/1998/namespace}lang"
for tag in ("name", "summary"):
    languages = {e.get(lang) for e in component.findall(tag)}
    if not {None, "cs"} <= languages:
        problems.append(f"{tag} is not given in English and Czech")
paragraph_languages = {p.get(lang) for p in component.findall("description/p")}
if not {None, "cs"} <= paragraph_languages:
    problems.append("description is not given in English and Czech")

width, height = screenshot_size.split()
images = component.findall("screenshots/screenshot/image")
if not images:
    problems.append("no screenshot")
for image in images:
    if (image.get("width"), image.get("height")) != (width, height):
        problems.append(f"screenshot is {image.get('width')}x{image.get('height')}, "
                        f"docs/screenshot.png is {width}x{height}")

for problem in problems:
    print(f"FAIL: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
EOF

# The other texts name the same version as the metadata.
changelog="$installed/usr/share/doc/geometrie/changelog.gz"
[ -f "$changelog" ] || fail "no changelog.gz installed"
first="$(zcat "$changelog" | head -n 1)"
[[ "$first" == "geometrie ($version) "* ]] || fail "the changelog starts with '$first', not version $version"
for page in man/man1/geometrie.1.gz man/cs/man1/geometrie.1.gz; do
    [ -f "$installed/usr/share/$page" ] || fail "no manual page $page installed"
    zgrep -q "^\.TH GEOMETRIE 1 .*\"Geometrie $version\"" "$installed/usr/share/$page" ||
        fail "$page does not name version $version"
done
echo "launcher and metadata validate and describe version $version"
