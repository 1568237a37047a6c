// SPDX-License-Identifier: GPL-3.0-or-later
// The release carries Qt's translations in translations\ beside the program
// (Packaging-win.cmake). Qt's own idea of the folder is relative to where Qt
// was installed when it was built, which a copied release does not have.
#include <QCoreApplication>

#include "app/qt_translations.h"

QString QtTranslationsFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
}
