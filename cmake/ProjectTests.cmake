# SPDX-License-Identifier: GPL-3.0-or-later
# The source tree as the tests' programs name it. A Windows build runs its
# tests under Wine, whose drive Z: is the Linux root.
if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(GEOMETRIE_TEST_SOURCE_DIR "Z:${PROJECT_SOURCE_DIR}")
else()
    set(GEOMETRIE_TEST_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
endif()

# One way to register every test: same environment for all.
#
#   geometrie_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib... [GTEST] [QTEST])
#
# GTEST tests link GoogleTest's main; QTEST tests bring their own QTEST_MAIN.
# Every test runs on Qt's offscreen platform, so none needs a display.
function(geometrie_add_test)
    cmake_parse_arguments(T "GTEST;QTEST" "NAME;WORKING_DIRECTORY" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    if(T_GTEST)
        find_package(GTest REQUIRED)
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main)
    endif()
    if(T_QTEST)
        find_package(Qt6 REQUIRED COMPONENTS Test)
        target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
    endif()
    if(NOT T_WORKING_DIRECTORY)
        set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    set(arguments)
    if(T_QTEST AND WIN32 AND CMAKE_CROSSCOMPILING)
        # Under Wine, Qt Test's report reaches no pipe; it goes to a file
        # beside the program instead (tools/windows shows it on failure).
        set(arguments -o ${T_NAME}.log,txt)
    endif()
    if(EMSCRIPTEN)
        # Under node: the machine's own files, as a native test sees them, and
        # the exit code of main.
        target_link_options(${T_NAME} PRIVATE "SHELL:-s NODERAWFS=1" "SHELL:-s EXIT_RUNTIME=1"
            "SHELL:-s ALLOW_MEMORY_GROWTH=1")
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${arguments} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    # Under Wine the tests run as on a Czech Windows, the program's home:
    # Wine makes the ANSI code page (1250) and the regional settings from
    # the locale. A test that names its own locale keeps it.
    if(WIN32 AND CMAKE_CROSSCOMPILING AND NOT T_ENVIRONMENT MATCHES "LC_ALL=")
        list(PREPEND T_ENVIRONMENT "LC_ALL=cs_CZ.UTF-8")
    endif()
    # Qt's offscreen platform on Windows knows only the fonts of one folder:
    # there, the Wine fonts the Linux program uses too (Tahoma among them).
    if(WIN32 AND CMAKE_CROSSCOMPILING)
        list(APPEND T_ENVIRONMENT "QT_QPA_FONTDIR=Z:/usr/share/wine/fonts")
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENVIRONMENT}"
        TIMEOUT 600)
endfunction()
