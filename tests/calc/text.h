// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for tests that speak in UTF-16 texts.

#include <string>

#include "calc/utf.h"

inline std::u16string U(const std::string& utf8) {
    return FromUtf8(utf8);
}
