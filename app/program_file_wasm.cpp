// SPDX-License-Identifier: GPL-3.0-or-later
// A page runs no executable: the program is its WebAssembly file, which the
// page loads from its own folder.
#include "app/program_file.h"

QString ProgramFilePath() {
    return QStringLiteral("/geometrie.wasm");
}
