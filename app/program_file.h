// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program file, whose name titles the error boxes and names the module in
// the fatal box. One source file for the desktop systems (program_file.cpp)
// and one for the browser (program_file_wasm.cpp), where there is no
// executable.

#include <QString>

// The program file's full path:
//   Linux "/usr/bin/geometrie"   Windows "C:/Program Files/Geometrie/geometrie.exe"
//   the web page "/geometrie.wasm"
QString ProgramFilePath();
