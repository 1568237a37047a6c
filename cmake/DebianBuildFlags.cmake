# SPDX-License-Identifier: GPL-3.0-or-later
# With -DGEOMETRIE_DEBIAN_BUILD_FLAGS=ON, the compiler and linker flags of
# Debian's package builds, all of its hardening included, become the build's
# (CMake reads no CPPFLAGS, so the preprocessor's go with the compiler's).
# Included before project(), so that they are the flags CMake starts from.
option(GEOMETRIE_DEBIAN_BUILD_FLAGS "Build with Debian's package build flags (dpkg-buildflags)" OFF)
if(GEOMETRIE_DEBIAN_BUILD_FLAGS)
    function(geometrie_debian_flag name out)
        # From the source folder: dpkg-buildflags maps it to "." in debug paths.
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    dpkg-buildflags --get ${name}
            WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        set(${out} "${flags}" PARENT_SCOPE)
    endfunction()
    geometrie_debian_flag(CPPFLAGS cppflags)
    geometrie_debian_flag(CXXFLAGS cxxflags)
    geometrie_debian_flag(LDFLAGS ldflags)
    set(CMAKE_CXX_FLAGS_INIT "${cppflags} ${cxxflags}")
    set(CMAKE_EXE_LINKER_FLAGS_INIT "${ldflags}")
    set(CMAKE_SHARED_LINKER_FLAGS_INIT "${ldflags}")
endif()
