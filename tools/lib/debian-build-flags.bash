# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by a script that has set $root: the compiler and linker flags of
# Debian's package builds, all of its hardening included, as CMake arguments
# in the array debian_build_flags.
#   cmake -S "$root" -B build "${debian_build_flags[@]}"
# CMake reads no CPPFLAGS, so the preprocessor's flags go with the compiler's.
debian_flag() {
    # From the source folder: dpkg-buildflags maps it to "." in debug paths.
    (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1")
}
debian_build_flags=(
    "-DCMAKE_CXX_FLAGS=$(debian_flag CPPFLAGS) $(debian_flag CXXFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(debian_flag LDFLAGS)"
    "-DCMAKE_SHARED_LINKER_FLAGS=$(debian_flag LDFLAGS)"
)
