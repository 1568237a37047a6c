# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page's service worker for the release installed in a folder:
# every file of the release with its Subresource Integrity digest, the
# school's lesson files by name, and the release's name, made of all the
# digests. Run by the web page's install, and by the tests for a second
# release:
#
#   cmake -DPAGE=<folder> -DTEMPLATE=<service-worker.js.in> -DCONTENT="uvod.txt;M1.txt" -P WebServiceWorker.cmake

# Base64 of the bytes that `hex` spells, as Subresource Integrity writes a
# digest:
#   "00" -> "AA=="   "4d616e" -> "TWFu"   "4d61" -> "TWE="
function(geometrie_hex_to_base64 hex out)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(LENGTH "${hex}" length)
    set(result "")
    set(position 0)
    while(position LESS length)
        math(EXPR left "${length} - ${position}")
        if(left GREATER_EQUAL 6)
            set(take 6)
        else()
            set(take ${left})
        endif()
        string(SUBSTRING "${hex}" ${position} ${take} group)
        math(EXPR bytes "${take} / 2")
        # Three bytes make four characters; a short group is padded with zero
        # bits and then with "=".
        math(EXPR padding "6 - ${take}")
        string(REPEAT "0" ${padding} zeros)
        math(EXPR value "0x${group}${zeros}" OUTPUT_FORMAT DECIMAL)
        foreach(shift 18 12 6 0)
            math(EXPR index "(${value} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 character)
            string(APPEND result "${character}")
        endforeach()
        if(bytes EQUAL 1)
            string(REGEX REPLACE "..$" "==" result "${result}")
        elseif(bytes EQUAL 2)
            string(REGEX REPLACE ".$" "=" result "${result}")
        endif()
        math(EXPR position "${position} + 6")
    endwhile()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# service-worker.js in `page` from `template`; `content` lists the lesson
# files, which belong to the school rather than to the release.
function(geometrie_write_service_worker page template content)
    file(GLOB_RECURSE installed RELATIVE "${page}" "${page}/*")
    # Apache refuses to serve .htaccess, which is the server's, not the page's.
    list(REMOVE_ITEM installed service-worker.js .htaccess ${content})
    list(SORT installed)
    set(digests "")
    set(files "")
    foreach(file IN LISTS installed)
        file(SHA256 "${page}/${file}" digest)
        geometrie_hex_to_base64(${digest} base64)
        string(APPEND digests "${file} ${digest}\n")
        if(files)
            string(APPEND files ",")
        endif()
        string(APPEND files "\n    \"${file}\": \"sha256-${base64}\"")
    endforeach()
    string(SHA256 GEOMETRIE_WEB_DIGEST "${digests}")
    string(SUBSTRING "${GEOMETRIE_WEB_DIGEST}" 0 16 GEOMETRIE_WEB_DIGEST)
    set(GEOMETRIE_WEB_FILES "${files}\n")
    set(GEOMETRIE_WEB_CONTENT_FILES "")
    foreach(file IN LISTS content)
        if(GEOMETRIE_WEB_CONTENT_FILES)
            string(APPEND GEOMETRIE_WEB_CONTENT_FILES ", ")
        endif()
        string(APPEND GEOMETRIE_WEB_CONTENT_FILES "\"${file}\"")
    endforeach()
    configure_file("${template}" "${page}/service-worker.js" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    geometrie_write_service_worker("${PAGE}" "${TEMPLATE}" "${CONTENT}")
endif()
