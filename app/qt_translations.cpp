// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

std::unique_ptr<QTranslator> InstallQtTranslation(const QString& folder,
                                                  const QStringList& languages) {
    for (const QString& language : languages) {
        const QLocale locale(language);
        // Qt's texts are written in English: a user who reads English before
        // the next language on the list reads them as they are, whether or
        // not a folder holds an English file.
        if (locale.language() == QLocale::English) {
            return nullptr;
        }
        auto translator = std::make_unique<QTranslator>();
        if (locale.language() != QLocale::C &&
            translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get())) {
            return translator;
        }
    }
    return nullptr;
}
