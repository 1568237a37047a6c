// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number_text.h"

// Keeps one shared, mutable format, created on first use; building another from a separator leaves
// it unchanged.
NumberFormat& ProgramNumberFormat() {
    static NumberFormat format;
    return format;
}

NumberFormat NumberFormatFor(std::u16string_view decimalSeparator) {
    NumberFormat format;
    // Size counts UTF-16 units, so a surrogate pair also keeps the default.
    if (decimalSeparator.size() == 1) {
        format.DecimalSeparator = decimalSeparator.front();
    }
    return format;
}
