# SPDX-License-Identifier: GPL-3.0-or-later
# The web cache: Qt for WebAssembly, libjpeg-turbo and GoogleTest built with
# Debian's emscripten from Debian's own sources, the emsdk folder Qt finds
# emscripten through, and the browser driver of the page's tests
# (toolchain/Parts.cmake).

set(target_name WebAssembly)
set(target_toolchain_file /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
debian_version(emscripten_version emscripten)
set(target_recipe_line "emscripten ${emscripten_version}")
set(parts emsdk libjpeg-turbo googletest qt puppeteer)

# Qt's configure finds emscripten through an emsdk folder (EMSDK): its
# .emscripten names upstream/emscripten, which here holds links to Debian's
# emscripten and its em* programs (the wrappers in /usr/bin where both have one).
set(emsdk_source "emsdk folder")
set(emsdk_files .emscripten upstream/emscripten/emcc upstream/emscripten/em++)

set(libjpeg-turbo_options
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
    # The libjpeg 6b interface, as Debian's libjpeg62-turbo on Linux; no
    # x86 SIMD code in WebAssembly.
    -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=OFF
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
    # CMake's size check reads 7 out of a WebAssembly object file; size_t is
    # 32 bits there.
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4)
set(libjpeg-turbo_files lib/libjpeg.a include/jpeglib.h LICENSE.md README.ijg)

# With exceptions caught, as the program is built (EXPECT_THROW needs them).
set(googletest_options -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fexceptions)
set(googletest_files lib/libgtest.a lib/libgtest_main.a lib/cmake/GTest/GTestConfig.cmake)

set(qt_options
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    ${host_qt_options}
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_BUILD_MANUAL_TESTS=OFF
    # The program's event loop waits for the browser's events by suspending
    # main (asyncify).
    -DQT_QMAKE_DEVICE_OPTIONS=QT_EMSCRIPTEN_ASYNCIFY=1
    # Core, Gui, Widgets and Test only.
    -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF
    # The wasm platform plugin of Qt 6.4 draws through WebGL and does not
    # compile without OpenGL and EGL.
    -DFEATURE_opengl=ON -DFEATURE_egl=ON
    # The program decodes its pictures with libjpeg itself.
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # The page's download: Qt's code compiled for size (-Os), and what the
    # program never shows left out. Most of Qt's unused code drops out at
    # the link anyway; these are the parts that stay reachable from what the
    # program does use: widgets through Qt's accessibility factory, the
    # style's drawing and QApplication, style sheets through every widget's
    # styleSheet property, document formats through the text widgets' own.
    -DFEATURE_optimize_size=ON
    # Widgets the window has none of (it has labels, line edits, a plain
    # text edit with its scroll bars, radio buttons, check boxes, a group
    # box, push buttons, message boxes, menus and hints). itemviews takes
    # the views, combo boxes, completers and the dialogs built on them.
    -DFEATURE_itemviews=OFF -DFEATURE_mdiarea=OFF -DFEATURE_mainwindow=OFF
    -DFEATURE_menubar=OFF -DFEATURE_statusbar=OFF -DFEATURE_statustip=OFF
    -DFEATURE_tabbar=OFF -DFEATURE_toolbox=OFF -DFEATURE_stackedwidget=OFF
    -DFEATURE_splitter=OFF -DFEATURE_splashscreen=OFF -DFEATURE_lcdnumber=OFF
    -DFEATURE_dial=OFF -DFEATURE_spinbox=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_commandlinkbutton=OFF -DFEATURE_progressbar=OFF
    -DFEATURE_errormessage=OFF -DFEATURE_wizard=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_sizegrip=OFF -DFEATURE_rubberband=OFF -DFEATURE_graphicsview=OFF
    -DFEATURE_textbrowser=OFF -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_formlayout=OFF -DFEATURE_whatsthis=OFF -DFEATURE_effects=OFF
    -DFEATURE_standarditemmodel=OFF -DFEATURE_filesystemmodel=OFF
    -DFEATURE_proxymodel=OFF -DFEATURE_stringlistmodel=OFF
    # The page draws with Fusion, the wasm platform's style, and sets no
    # style sheet.
    -DFEATURE_style_windows=OFF -DFEATURE_style_stylesheet=OFF
    # Documents the program neither reads nor writes: Markdown, ODF, PDF,
    # pictures, movies; and image formats it has no file in (its icons are
    # PNG, its pictures JPEG through libjpeg).
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_pdf=OFF -DFEATURE_picture=OFF
    -DFEATURE_movie=OFF -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF -DFEATURE_ico=OFF
    # No desktop session, tray or MIME types in a browser (the MIME database
    # was the one reader of XML); the Gregorian calendar only; SHA-3 in its
    # small form rather than the fast one.
    -DFEATURE_sessionmanager=OFF -DFEATURE_systemtrayicon=OFF
    -DFEATURE_mimetype=OFF -DFEATURE_mimetype_database=OFF -DFEATURE_xmlstream=OFF
    -DFEATURE_jalalicalendar=OFF -DFEATURE_hijricalendar=OFF -DFEATURE_sha3_fast=OFF)
# Qt's window system on the page, mended where it failed pupils on tablets
# and phones; its third-party font code cut to TrueType, and what the
# features left out above need to compile (each file says what and why).
set(qt_patches ${repository}/toolchain/patches/qt6-base-wasm.patch ${repository}/toolchain/patches/qt6-base-wasm-size.patch)
# The fonts Qt bundles for the page (DejaVu Sans and DejaVu Sans Mono, whose
# licence allows changed copies under names without "Bitstream" or "Vera")
# cut to the characters the page can show (tools/lib/subset_font.py).
# Vera.ttf, Qt's default face, stays whole: a changed copy would have to be
# renamed.
set(qt_source_inputs ${repository}/tools/lib/subset_font.py ${repository}/tools/lib/font-characters.txt)
set(qt_fonts_to_subset src/3rdparty/wasm/DejaVuSans.ttf src/3rdparty/wasm/DejaVuSansMono.ttf)
# How long Qt's build takes, for the terminal.
set(qt_minutes 40)
set(qt_files
    lib/libQt6Core.a lib/libQt6Gui.a lib/libQt6Widgets.a lib/libQt6Test.a
    plugins/platforms/libqwasm.a
    lib/cmake/Qt6/Qt6Config.cmake lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake
    LICENSES/LGPL-3.0-only.txt LICENSES/GPL-3.0-only.txt LICENSES/THIRD-PARTY-NOTICES.txt)
# Qt's notices leave out code for other platforms and switched-off modules.
set(qt_unused_code android gradle windows xcb cocoa dbus network vulkan VulkanMemoryAllocator libjpeg libpsl forkfd)
# How Qt was built, for the page's licences: Qt is linked into
# geometrie.wasm, which the LGPL allows as the program's own sources are
# open to rebuild it with a changed Qt. The patches go beside the note.
set(qt_build_note ${CMAKE_CURRENT_LIST_DIR}/qt-build-note-web.txt.in)
set(qt_build_note_newlines UNIX)

# The end-to-end run drives Debian's chromium through puppeteer-core, and
# audits the page's own screens with axe-core.
set(puppeteer_version 24.43.1)
set(axe_version 4.14.1)
set(puppeteer_packages puppeteer-core@${puppeteer_version} axe-core@${axe_version})
set(puppeteer_source "puppeteer-core ${puppeteer_version}, axe-core ${axe_version}")
set(puppeteer_files node_modules/puppeteer-core/package.json node_modules/axe-core/axe.min.js)
