# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack once per generator: the zip's own name differs from the name
# of the folder it holds, and the installer is the -setup.exe. Both strip
# with the same time in the binaries' headers (binutils takes it from
# SOURCE_DATE_EPOCH), so that they hold the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GEOMETRIE_STRIP_TIME}")
endif()
if(CPACK_GENERATOR STREQUAL "ZIP")
    # The folder comes from the install prefix, not from the file name.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX "/geometrie-${CPACK_PACKAGE_VERSION}")
elseif(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "geometrie-${CPACK_PACKAGE_VERSION}-setup")
endif()
