// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's regional settings: the decimal separator, read at start-up and
// again after every change. One source file per system: user_locale_posix.cpp
// (the locale variables LC_ALL, LC_NUMERIC, LANG, read through Qt's own
// locale data, so a locale the system never generated still counts),
// user_locale_win.cpp (the user's regional settings).

#include <functional>

#include "calc/number_text.h"

class QObject;

// The number format of the user's settings now:
//   LC_ALL=cs_CZ.UTF-8 -> ','   LC_ALL=en_US.UTF-8 -> '.'   LC_ALL=C -> '.'
// Never throws.
NumberFormat LoadNumberFormat();

// Calls `changed` after every change of the user's regional settings, between
// two events, for as long as `context` lives.
void WatchUserLocale(QObject* context, std::function<void()> changed);
