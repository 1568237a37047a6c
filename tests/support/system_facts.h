// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests expect of the system they run on: its wording and its
// bookkeeping of open files. One source file per system:
// system_facts_posix.cpp, system_facts_win.cpp; and what the browser does
// otherwise: code_page_variable.cpp, code_page_variable_wasm.cpp.

#include <QString>

// The system's reason for a file that does not exist, as a message carries
// it (trimmed):
//   Linux -> "No such file or directory"
//   Windows -> "The system cannot find the file specified" (Wine: "File not found")
QString MissingFileReason();

// How many files, or handles of any kind, this process holds open now; a
// load that closes what it opened leaves it unchanged.
int OpenFileCount();

// What ends a program's file name: "" on Linux, ".exe" on Windows.
QString ProgramFileSuffix();

// Ends the user's session as the system tells a program so: SIGTERM on
// Linux; on Windows the query and the notice of the session's end, posted to
// this thread for its event loop.
void EndTheSession();

// Whether the program's answer to the session's end ends the process there
// and then (Windows), so that only a test from outside can see it.
bool SessionEndEndsTheProcess();

// Whether the program reads the code page variable (GEOMETRIE_CODEPAGE):
// yes on Linux and Windows, not in the browser.
bool CodePageVariableRead();
