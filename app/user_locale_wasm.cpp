// SPDX-License-Identifier: GPL-3.0-or-later
// In the browser the user's settings are the browser's language: Qt for
// WebAssembly reports en_US whatever it is, so it is read here.
#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <string>
#include <vector>

#include "app/user_locale.h"

namespace {

// The browser's language as it names it: "cs-CZ", "cs", "en-US"; empty
// where there is no browser (node).
std::string BrowserLanguage() {
    const emscripten::val navigator = emscripten::val::global("navigator");
    if (navigator.isUndefined() || navigator.isNull()) {
        return {};
    }
    const emscripten::val language = navigator["language"];
    return language.isString() ? language.as<std::string>() : std::string();
}

// The browser's languages, best first: "cs-CZ", "cs", "en"; none under node.
QStringList BrowserLanguages() {
    const emscripten::val navigator = emscripten::val::global("navigator");
    if (navigator.isUndefined() || navigator.isNull()) {
        return {};
    }
    const emscripten::val languages = navigator["languages"];
    if (!languages.isArray()) {
        const std::string language = BrowserLanguage();
        return language.empty() ? QStringList() : QStringList{QString::fromStdString(language)};
    }
    QStringList names;
    const int count = languages["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const emscripten::val language = languages[i];
        if (language.isString()) {
            names << QString::fromStdString(language.as<std::string>());
        }
    }
    return names;
}

struct Watch {
    QPointer<QObject> context;
    std::function<void()> changed;
};

std::vector<Watch>& Watches() {
    static std::vector<Watch> watches;
    return watches;
}

// The browser's "languagechange" event; each watcher hears of it after the
// event, from the event loop.
void OnLanguageChange() {
    for (const Watch& watch : Watches()) {
        if (watch.context != nullptr) {
            QMetaObject::invokeMethod(watch.context, watch.changed, Qt::QueuedConnection);
        }
    }
}

}  // namespace

EMSCRIPTEN_BINDINGS(geometrie_user_locale) {
    emscripten::function("geometrieLanguageChanged", &OnLanguageChange);
}

//   "cs-CZ" -> ','   "en-US" -> '.'   none (node) -> '.'
NumberFormat LoadNumberFormat() {
    const std::string language = BrowserLanguage();
    const QLocale locale =
        language.empty() ? QLocale::c() : QLocale(QString::fromStdString(language));
    return NumberFormatFor(locale.decimalPoint().toStdU16String());
}

QStringList UserLanguages() {
    return BrowserLanguages();
}

void WatchUserLocale(QObject* context, std::function<void()> changed) {
    if (Watches().empty()) {
        // clang-format off
        EM_ASM({
            if (typeof window !== 'undefined') {
                window.addEventListener('languagechange', function() {
                    Module.geometrieLanguageChanged();
                });
            }
        });
        // clang-format on
    }
    Watches().push_back({context, std::move(changed)});
}
