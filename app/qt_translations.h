// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (a field's right-click menu, a box's button) in the user's
// language: Qt's translation file "qtbase_<language>.qm" for the first of the
// user's languages that has one. Where those files are is the system's
// business, one source file per system: qt_translations_posix.cpp (Qt's
// translations folder, from Debian's qt6-translations-l10n),
// qt_translations_win.cpp (translations\ beside the program),
// qt_translations_wasm.cpp (/translations in the page's file system). The
// program's own texts are Czech and are not translated.

#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

// The folder that holds Qt's translation files on this system.
QString QtTranslationsFolder();

// Loads Qt's translation for the first of `languages` (best first, as
// QLocale::uiLanguages names them) that `folder` has one for, and installs it
// in the application; the translation stays installed while the returned
// object lives. English before any other language, no language with a file,
// an unreadable file or a missing folder leave Qt's own English texts: the
// result is then null, and nothing is reported.
//   {"cs-CZ", "cs"}  -> qtbase_cs.qm: "&Zpět", "Vybrat vše"
//   {"en-US", "cs"}  -> null: "&Undo", "Select All"
//   {"sv-SE", "cs"}  -> qtbase_cs.qm where there is no qtbase_sv.qm
std::unique_ptr<QTranslator> InstallQtTranslation(const QString& folder,
                                                  const QStringList& languages);
