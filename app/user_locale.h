// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's regional settings: the decimal separator, read at start-up and
// again after every change, and the languages the user reads. One source
// file per system: user_locale_posix.cpp (the locale variables LC_ALL,
// LC_NUMERIC, LANG, and LANGUAGE, LC_ALL, LC_MESSAGES, LANG for the
// languages, read through Qt's own locale data, so a locale the system never
// generated still counts), user_locale_win.cpp (the user's regional settings
// and display languages), user_locale_wasm.cpp (the browser's languages).

#include <QStringList>
#include <functional>

#include "calc/number_text.h"

class QObject;

// The number format of the user's settings now:
//   LC_ALL=cs_CZ.UTF-8 -> ','   LC_ALL=en_US.UTF-8 -> '.'   LC_ALL=C -> '.'
// Never throws.
NumberFormat LoadNumberFormat();

// The languages of the user's interface, best first, as BCP 47 names:
//   LANGUAGE=cs:en LC_ALL=cs_CZ.UTF-8 -> "cs", "cs-Latn-CZ", "cs-CZ", "en", ...
//   LC_ALL=cs_CZ.UTF-8 -> "cs-CZ", "cs-Latn-CZ", "cs"   LC_ALL=C -> "C"
//   a browser set to Czech, then English -> "cs-CZ", "cs", "en-US", "en"
QStringList UserLanguages();

// Calls `changed` after every change of the user's regional settings, between
// two events, for as long as `context` lives.
void WatchUserLocale(QObject* context, std::function<void()> changed);
