# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a web page: the page's own files (web/), the program built
# for WebAssembly with the window's fonts inside, the lesson files beside the
# page (the school's to change: the page fetches them at start), the
# licences, and a service worker that keeps them for offline use; packed by
# CPack into geometrie-<version>-web.zip (`cpack` in the web build's folder).

install(FILES ${content_files} DESTINATION .)
# A teacher's note on changing a lesson, in the zip beside the files.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/UCITELE.txt DESTINATION .)

set(page_files index.html page.js page.css manifest.webmanifest .htaccess)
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
# The changes made to Qt's source for the page (the LGPL asks for them).
install(FILES ${PROJECT_SOURCE_DIR}/toolchain/patches/qt6-base-wasm.patch
    ${PROJECT_SOURCE_DIR}/toolchain/patches/qt6-base-wasm-size.patch DESTINATION licences/Qt)
install(FILES /usr/share/doc/fonts-wine/copyright DESTINATION licences/fonts RENAME wine-fonts.txt)
install(FILES /usr/share/doc/emscripten/copyright DESTINATION licences/emscripten RENAME emscripten.txt)

# The service worker knows every file of the release with its digest, and
# the lesson files by name (WebServiceWorker.cmake).
set(content_names)
foreach(file IN LISTS content_files)
    cmake_path(GET file FILENAME name)
    list(APPEND content_names ${name})
endforeach()
install(CODE "
    include(\"${PROJECT_SOURCE_DIR}/packaging/WebServiceWorker.cmake\")
    geometrie_write_service_worker(\"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
        \"${PROJECT_SOURCE_DIR}/web/service-worker.js.in\" \"${content_names}\")
")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME geometrie-${PROJECT_VERSION}-web)
