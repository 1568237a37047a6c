# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged, stripped files before it packs them: drops the
# compiler's version notes from the binary too, as Debian's own stripping does.
find_program(OBJCOPY objcopy REQUIRED)
execute_process(
    COMMAND "${OBJCOPY}" --remove-section=.comment
            "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/geometrie"
    COMMAND_ERROR_IS_FATAL ANY)
