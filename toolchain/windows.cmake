# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows cache: Qt, libjpeg-turbo and GoogleTest cross-built with
# MinGW-w64 from Debian's own sources (toolchain/Parts.cmake).

set(target_name Windows)
set(target_toolchain_file ${repository}/cmake/mingw-w64-x86_64.cmake)
set(target_recipe_line "<repository>/cmake/mingw-w64-x86_64.cmake")
set(parts libjpeg-turbo googletest qt)

set(libjpeg-turbo_options
    -DENABLE_SHARED=ON -DENABLE_STATIC=OFF
    # The libjpeg 6b interface, as Debian's libjpeg62-turbo on Linux.
    -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF)
set(libjpeg-turbo_files bin/libjpeg-62.dll lib/libjpeg.dll.a include/jpeglib.h LICENSE.md README.ijg)

set(googletest_options -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON)
set(googletest_files lib/libgtest.a lib/libgtest_main.a lib/cmake/GTest/GTestConfig.cmake)

set(qt_options
    ${host_qt_options}
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_BUILD_MANUAL_TESTS=OFF
    # Core, Gui, Widgets and Test only.
    -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
    # direct2d stays on: without it the windows platform plugin does not link
    # (it uses the DirectWrite font database that Gui builds only with it).
    -DFEATURE_vulkan=OFF
    # Debian's source has no wintab.h.
    -DFEATURE_tabletevent=OFF
    # Third-party code from Qt's own tree, nothing from the system.
    -DFEATURE_icu=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
    -DFEATURE_system_textmarkdownreader=OFF
    # The program decodes its pictures with libjpeg itself.
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF)
# Qt as Debian ships its source.
set(qt_patches)
set(qt_source_inputs)
# How long Qt's build takes, for the terminal.
set(qt_minutes 25)
set(qt_files
    bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll
    plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll
    plugins/styles/qwindowsvistastyle.dll
    lib/cmake/Qt6/Qt6Config.cmake lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake
    LICENSES/LGPL-3.0-only.txt LICENSES/GPL-3.0-only.txt LICENSES/THIRD-PARTY-NOTICES.txt)
# Qt's notices leave out code for other platforms and switched-off modules.
set(qt_unused_code android gradle wasm xcb cocoa dbus network vulkan VulkanMemoryAllocator libjpeg libpsl forkfd opengl)
# How Qt was built, for the release's licences (the LGPL asks that a user
# can build it again), in Windows' line ends.
set(qt_build_note ${CMAKE_CURRENT_LIST_DIR}/qt-build-note-windows.txt.in)
set(qt_build_note_newlines CRLF)
# The cross compiler's major version, for the note.
#   12-posix -> 12
execute_process(COMMAND x86_64-w64-mingw32-g++-posix -dumpversion OUTPUT_VARIABLE mingw_gcc_major ERROR_QUIET)
string(REGEX REPLACE "[^0-9].*" "" mingw_gcc_major "${mingw_gcc_major}")
