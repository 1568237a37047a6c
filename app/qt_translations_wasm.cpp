// SPDX-License-Identifier: GPL-3.0-or-later
// The page carries Qt's translations inside the program's file system, where
// Packaging-wasm.cmake embeds them.
#include "app/qt_translations.h"

QString QtTranslationsFolder() {
    return QStringLiteral("/translations");
}
