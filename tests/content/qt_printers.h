// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable Qt values in GoogleTest's failure messages.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"';
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            *out << char(c.unicode());
        } else {
            *out << "\\u" << std::hex << unsigned(c.unicode()) << std::dec;
        }
    }
    *out << '"';
}
