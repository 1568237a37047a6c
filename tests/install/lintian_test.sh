#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with cpack into a temporary folder and checks it
# against the distribution's rules with lintian, then checks what lintian does
# not demand: the files a distribution's package carries beside the program.
# Usage: lintian_test.sh BUILD_DIR APP_ID
set -euo pipefail

build="$1"
app_id="$2"

if ! command -v lintian >/dev/null; then
    echo "SKIP: lintian is not installed (bash tools/install-deps installs it)"
    exit 77
fi

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$root" >"$root/cpack.log" 2>&1 ||
    { cat "$root/cpack.log"; fail "cpack could not build the package"; }
packages=("$root"/*.deb)
if [ "${#packages[@]}" -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    fail "cpack built no single package: ${packages[*]}"
fi
deb="${packages[0]}"

# Informational tags fail too. The hardening tags judge the compiler flags, not
# the package: they count where the build has Debian's flags (the presets
# default and release-deb, GEOMETRIE_DEBIAN_BUILD_FLAGS), and are left out of a
# build configured without them. Tags the package means to trigger are
# overridden, with their reasons, in packaging/lintian-overrides.
suppress=()
flags="$(grep -E '^CMAKE_(CXX_FLAGS|EXE_LINKER_FLAGS):' "$build/CMakeCache.txt" || true)"
if ! grep -q -- '-D_FORTIFY_SOURCE=' <<<"$flags" || ! grep -q -- '-z,now' <<<"$flags"; then
    echo "NOTE: the build has not Debian's build flags; the hardening tags are not judged"
    suppress=(--suppress-tags hardening-no-bindnow,hardening-no-fortify-functions)
fi
status=0
lintian --display-info --pedantic --fail-on error,warning,info,pedantic "${suppress[@]}" \
    "$deb" >"$root/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$root/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian rejects the package (exit status $status)"

listing="$(dpkg-deb --contents "$deb" | awk '{ print $6 }')"
for path in usr/bin/geometrie \
    "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" \
    usr/share/doc/geometrie/copyright \
    usr/share/doc/geometrie/changelog.gz \
    usr/share/man/man1/geometrie.1.gz \
    usr/share/man/cs/man1/geometrie.1.gz; do
    grep -qx "\./$path" <<<"$listing" || fail "the package has no $path"
done

dpkg-deb --extract "$deb" "$root/unpacked"
head -n 1 "$root/unpacked/usr/share/doc/geometrie/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
# Debian's stripping: no symbols, no debug information, no compiler notes.
sections="$(readelf --section-headers --wide "$root/unpacked/usr/bin/geometrie")"
! grep -Eq '\.(symtab|debug_[a-z]+|comment) ' <<<"$sections" ||
    fail "the binary keeps sections a stripped binary has not: $(grep -Eo '\.(symtab|debug_[a-z]+|comment) ' <<<"$sections" | tr -d '\n')"
echo "lintian accepts $(basename "$deb") ($(stat -c %s "$deb") bytes)"
