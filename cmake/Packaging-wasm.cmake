# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a web page: the page's own files (web/), the program built
# for WebAssembly with its content files and the window's fonts inside, the
# licences, and a service worker that keeps them all for offline use; packed
# by CPack into geometrie-<version>-web.zip (`cpack` in the web build's folder).

# The content files, the fonts and Qt's translations travel inside the
# program's file system, where the program reads them as everywhere: the
# content files by bare name from the working folder (/), Tahoma from the
# Wine fonts' folder.
set(embedded)
foreach(file IN LISTS content_files)
    cmake_path(GET file FILENAME name)
    list(APPEND embedded "SHELL:--embed-file ${file}@/${name}")
endforeach()
foreach(font tahoma.ttf tahomabd.ttf)
    list(APPEND embedded "SHELL:--embed-file /usr/share/wine/fonts/${font}@/usr/share/wine/fonts/${font}")
endforeach()
# Qt's translations in /translations, where the program looks for them
# (qt_translations_wasm.cpp).
foreach(file IN LISTS GEOMETRIE_QT_TRANSLATIONS)
    cmake_path(GET file FILENAME name)
    list(APPEND embedded "SHELL:--embed-file ${file}@/translations/${name}")
endforeach()
set(GEOMETRIE_WEB_LINK_OPTIONS ${embedded}
    # The event loop suspends main (asyncify), which keeps the stack below
    # it (start-up, Qt's loop; a start-up box's loop too) while the browser
    # runs; emscripten's default room of 4 KiB for it is too small.
    "SHELL:-s ASYNCIFY_STACK_SIZE=1048576"
    # The program's end (EndProgram) ends the runtime: the page then says so.
    "SHELL:-s EXIT_RUNTIME=1"
    # No code made at run time: the page's security policy allows none.
    "SHELL:-s DYNAMIC_EXECUTION=0")
target_link_options(geometrie PRIVATE ${GEOMETRIE_WEB_LINK_OPTIONS})
set_property(TARGET geometrie APPEND PROPERTY LINK_DEPENDS ${content_files} ${GEOMETRIE_QT_TRANSLATIONS})

set(page_files index.html page.js page.css manifest.webmanifest)
foreach(file IN LISTS page_files)
    install(FILES ${PROJECT_SOURCE_DIR}/web/${file} DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE_DIR:geometrie>/geometrie.wasm DESTINATION .)
foreach(size 32 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/app/icons/geometrie-${size}.png DESTINATION icons)
endforeach()

# The licences: the program's, Qt's (its translations' too) and
# libjpeg-turbo's, the Wine fonts' (LGPL 2.1), and emscripten's run time (C
# and C++ libraries) as Debian documents it.
geometrie_install_bundled_licences()
install(FILES /usr/share/doc/fonts-wine/copyright DESTINATION licences/fonts RENAME wine-fonts.txt)
install(FILES /usr/share/doc/emscripten/copyright DESTINATION licences/emscripten RENAME emscripten.txt)

# The service worker names every installed file and a digest of them all,
# so that a new release replaces the browser's whole copy.
install(CODE [[
    set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    file(GLOB_RECURSE installed RELATIVE "${root}" "${root}/*")
    list(REMOVE_ITEM installed service-worker.js)
    list(SORT installed)
    set(digests)
    set(names "\"./\"")
    foreach(file IN LISTS installed)
        file(SHA256 "${root}/${file}" digest)
        string(APPEND digests "${file} ${digest}\n")
        string(APPEND names ", \"${file}\"")
    endforeach()
    string(SHA256 GEOMETRIE_WEB_DIGEST "${digests}")
    string(SUBSTRING "${GEOMETRIE_WEB_DIGEST}" 0 16 GEOMETRIE_WEB_DIGEST)
    set(GEOMETRIE_WEB_FILES "${names}")
]])
install(CODE "configure_file(\"${PROJECT_SOURCE_DIR}/web/service-worker.js.in\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/service-worker.js\" @ONLY)")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME geometrie-${PROJECT_VERSION}-web)
