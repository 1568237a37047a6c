// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own folder: /usr/share/qt6/translations on Debian, filled by the
// package qt6-translations-l10n, on which the program's package depends.
#include <QLibraryInfo>

#include "app/qt_translations.h"

QString QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
