# SPDX-License-Identifier: GPL-3.0-or-later
# What tools/windows and tools/web share: their terminal lines and logs, the
# Debian packages and sources they need, and the cache of cross-built
# libraries outside the repository.
#
# The sourcing script sets: tool (its name, for messages), target (what it
# builds for, for messages), cache (the cache folder), jobs, packages (the
# Debian packages it needs), toolchain_file (CMake's, for the parts), parts
# (the cache's parts in build order), the parts' options (jpeg_options,
# googletest_options, qt_options), qt_environment (NAME=value for Qt's build),
# qt_minutes (how long Qt's build takes), qt_unused_code, qt_source_inputs
# (the files that prepare_qt_source SRC, where the script defines it, uses to
# change Qt's source); and defines
# recipe PART (what PART is built from, one line per option) and part_files
# PART (the files PART must hold).
#
# Each part lives in $cache/<part>, built in $cache/.work and installed there
# through DESTDIR, moved into place only when complete, and marked complete by
# $cache/<part>.stamp (its recipe) written last. A part without its stamp, with
# another recipe or with a key file missing is removed and built again.

# The host Qt whose build tools (moc, uic, rcc) the cross-built Qt uses:
# Debian's, of the same version. The cross-built Qt keeps it, and every build
# against that Qt finds it there.
qt_host_options=(-DQT_HOST_PATH=/usr "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(uname -m)-linux-gnu/cmake")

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

# Installs those of $packages that are missing.
install_packages() {
    local missing=() p
    for p in "${packages[@]}"; do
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

# Fetches and unpacks (Debian patches applied) the source package of the
# installed binary package $2, into folder $3; prints the source folder.
fetch_source() {
    local source="$1" binary="$2" into="$3" version
    version="$(dpkg-query -W -f='${Version}' "$binary")"
    mkdir -p "$into"
    (cd "$into" && logged "$cache/logs/source-$source.log" apt-get source "$source=$version")
    find "$into" -mindepth 1 -maxdepth 1 -type d -name "$source-*" | head -n 1
}

# Why part $1 of the cache, which must hold the files $2..., cannot be used:
# "missing", "incomplete (no stamp)", "built from another recipe",
# "broken (<file> is missing)"; nothing when it can.
cache_problem() {
    local part="$1" stamp="$cache/$1.stamp" f
    shift
    if [ ! -e "$stamp" ] && [ ! -e "$cache/$part" ]; then
        echo "missing"
    elif [ ! -e "$stamp" ] || [ ! -d "$cache/$part" ]; then
        echo "incomplete (no stamp)"
    elif [ "$(cat "$stamp")" != "$(recipe "$part")" ]; then
        echo "built from another recipe"
    else
        for f in "$@"; do
            if [ ! -s "$cache/$part/$f" ]; then
                echo "broken ($f is missing)"
                return 0
            fi
        done
    fi
}

# 0 when part $1 is complete; otherwise says why it is not, removes what is
# there and returns 1: a part is used whole or built again, never half.
cache_complete() {
    local part="$1" reason
    reason="$(cache_problem "$@")"
    if [ -z "$reason" ]; then
        return 0
    fi
    if [ "$reason" != "missing" ]; then
        say "cached $part in $cache is $reason: building it again"
    fi
    rm -rf "$cache/$part.stamp" "${cache:?}/$part"
    return 1
}

# Installs the build in $2 into $cache/$1 through a staging folder, then
# writes the stamp.
install_part() {
    local part="$1" buildtree="$2" stage="$cache/.work/stage-$1"
    rm -rf "$stage"
    logged "$cache/logs/$part-install.log" env DESTDIR="$stage" cmake --install "$buildtree"
    [ -d "$stage$cache/$part" ] || die "$part installed nothing under $stage$cache/$part"
    mv "$stage$cache/$part" "$cache/$part"
    rm -rf "$stage"
}

# 0 when every part of the cache is there, built from today's recipe;
# otherwise prints the first part's problem in one line. Changes nothing.
cache_ready() {
    local part reason
    for part in "${parts[@]}"; do
        # shellcheck disable=SC2046 # file names without blanks
        reason="$(cache_problem "$part" $(part_files "$part"))"
        if [ -n "$reason" ]; then
            echo "$part in $cache is $reason"
            return 1
        fi
    done
}

jpeg_version() { dpkg-query -W -f='${Version}' libjpeg62-turbo-dev; }
qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev; }
# Qt's source as built: the Debian version and the digests of the patches
# and of the files that change it ($qt_source_inputs).
qt_source_recipe() {
    qt_version
    local patch
    for patch in "${qt_patches[@]}" "${qt_source_inputs[@]}"; do
        sha256sum "$patch" | cut -d' ' -f1
    done
}

build_libjpeg() {
    cache_complete libjpeg-turbo "${jpeg_files[@]}" && return 0
    local work="$cache/.work/libjpeg-turbo" src
    rm -rf "$work"
    say "fetching Debian's libjpeg-turbo $(jpeg_version) source"
    src="$(fetch_source libjpeg-turbo libjpeg62-turbo-dev "$work/src")"
    say "building libjpeg-turbo for $target (log: $cache/logs/libjpeg-turbo-build.log)"
    logged "$cache/logs/libjpeg-turbo-configure.log" cmake -G Ninja -S "$src" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$cache/libjpeg-turbo" "${jpeg_options[@]}"
    logged "$cache/logs/libjpeg-turbo-build.log" cmake --build "$work/build" -j "$jobs"
    install_part libjpeg-turbo "$work/build"
    cp "$src/LICENSE.md" "$src/README.ijg" "$cache/libjpeg-turbo/"
    recipe libjpeg-turbo >"$cache/libjpeg-turbo.stamp"
    rm -rf "$work"
    say "libjpeg-turbo is in $cache/libjpeg-turbo"
}

# GoogleTest from the sources Debian's googletest package installs, so the
# tests' find_package(GTest) finds a build of the same version for the target.
build_googletest() {
    cache_complete googletest "${googletest_files[@]}" && return 0
    local work="$cache/.work/googletest"
    rm -rf "$work"
    say "building GoogleTest $(dpkg-query -W -f='${Version}' googletest) for $target from /usr/src/googletest"
    logged "$cache/logs/googletest-configure.log" cmake -G Ninja -S /usr/src/googletest -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$cache/googletest" "${googletest_options[@]}"
    logged "$cache/logs/googletest-build.log" cmake --build "$work/build" -j "$jobs"
    install_part googletest "$work/build"
    recipe googletest >"$cache/googletest.stamp"
    rm -rf "$work"
}

# The notices of the third-party code compiled into Qt's libraries and
# plugins (zlib, libpng, FreeType, HarfBuzz, PCRE2, ...), from Qt's own
# attribution files; the code in folders named in $qt_unused_code (other
# platforms, switched-off modules) is left out.
qt_third_party_notices() {
    python3 - "$1" "${qt_unused_code[@]}" <<'PY'
import json, pathlib, sys
src = pathlib.Path(sys.argv[1])
unused = set(sys.argv[2:])
out = []
for f in sorted(src.glob("src/**/qt_attribution.json")):
    if unused & set(f.relative_to(src).parts):
        continue
    entries = json.loads(f.read_text(), strict=False)
    for e in entries if isinstance(entries, list) else [entries]:
        files = e.get("LicenseFiles") or e.get("LicenseFile") or []
        files = [files] if isinstance(files, str) else files
        out.append("=" * 78)
        out.append(f"{e['Name']} {e.get('Version', '')}".strip())
        out.append(f"License: {e.get('License', '')}")
        out.append(f"Copyright: {e.get('Copyright', '')}")
        for lf in files:
            out.append("")
            out.append((f.parent / lf).read_text(errors="replace").rstrip())
        out.append("")
print("\n".join(out))
PY
}

build_qt() {
    cache_complete qt "${qt_files[@]}" && return 0
    local work="$cache/.work/qt" src started
    # A build stopped part-way (its source is the same version with the same
    # patches) goes on from where it stopped; its options come from this run
    # alone.
    if [ "$(cat "$work/source-version" 2>/dev/null)" = "$(qt_source_recipe)" ] && [ -f "$work/build/build.ninja" ]; then
        say "resuming the Qt build in $work"
        rm -f "$work/build/CMakeCache.txt"
    else
        rm -rf "$work"
        say "fetching Debian's qt6-base $(qt_version) source"
        fetch_source qt6-base qt6-base-dev "$work/src" >/dev/null
        src="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
        local patch
        for patch in "${qt_patches[@]}"; do
            say "patching Qt's source: $(basename "$patch")"
            logged "$cache/logs/qt-patch.log" patch -d "$src" -p1 --forward -i "$patch"
        done
        # What the sourcing script changes in Qt's source beyond its patches.
        if declare -F prepare_qt_source >/dev/null; then
            prepare_qt_source "$src"
        fi
        qt_source_recipe >"$work/source-version"
    fi
    src="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
    started=$SECONDS
    say "building Qt for $target: about $qt_minutes minutes on two cores (log: $cache/logs/qt-build.log)"
    logged "$cache/logs/qt-configure.log" env "${qt_environment[@]}" cmake -G Ninja -S "$src" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$cache/qt" "${qt_options[@]}"
    logged "$cache/logs/qt-build.log" env "${qt_environment[@]}" cmake --build "$work/build" -j "$jobs"
    install_part qt "$work/build"
    mkdir -p "$cache/qt/LICENSES"
    cp "$src"/LICENSES/*.txt "$cache/qt/LICENSES/"
    qt_third_party_notices "$src" >"$cache/qt/LICENSES/THIRD-PARTY-NOTICES.txt"
    cp "$work/build/config.summary" "$cache/qt/config.summary"
    recipe qt >"$cache/qt.stamp"
    rm -rf "$work"
    say "Qt is in $cache/qt (built in $(((SECONDS - started) / 60)) minutes)"
}
