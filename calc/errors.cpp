// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/errors.h"

#include "calc/utf.h"

// Converts message_, declared and so initialized before utf8_, since the parameter is already
// moved from.
Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

EOutOfMemory OutOfMemory() {
    return EOutOfMemory(u"Out of memory");
}
