// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers to and from the text of the window's fields, in the user's
// decimal separator and without digit grouping.

#include <string>
#include <string_view>

#include "calc/extended.h"
// Every parsed value is stored into a double before use.
#include "calc/narrowing.h"

struct NumberFormat {
    char16_t DecimalSeparator = u'.';
};

// The program's one number format: filled at start-up and on every change of
// the user's settings, read by every conversion at the moment it runs.
NumberFormat& ProgramNumberFormat();

// The number format for the decimal separator the user's regional settings
// give (see app/user_locale.h for the reading):
//   u"," -> ','   u"." -> '.'   u"" -> '.'   u"ab" -> '.' (not one character)
// Never throws.
NumberFormat NumberFormatFor(std::u16string_view decimalSeparator);

// Text to an 80-bit extended value: blanks, an optional sign, digits with the
// decimal separator, an optional exponent, blanks.
//   "10" -> 10   "  7  " -> 7   "2,5e-2" -> 0.025 (separator ',')   "," -> 0
//   "-," -> -0   "1e" -> 1      "1e4932" -> about 1e4932
// Throws EConvertError "'%s' is not a valid floating point value" (the text as
// given) for anything else; for an exponent with digits left after its value
// reached 500 (so at most four digits after its leading zeros: "1e00001" is
// 10, "1e-4999" is 0, "1e5000" and "1e-12345" fail); and for a value beyond
// the extended range ("1e4933"). Computes with rounding to nearest and the
// 64-bit significand, whatever the caller's floating-point mode, and leaves
// that mode and its flags as it found them.
Extended ParseNumber(std::u16string_view text, const NumberFormat& format);

// A value in the general format with 15 significant digits:
//   40 -> "40"   0.5 -> "0,5" (separator ',')   1e15 -> "1E15"
//   0.0001 -> "0.0001"   0.00001 -> "1E-5"   1000000000000005 -> "1.00000000000001E15"
// Zeros of both signs and subnormal extended values give "0"; infinities
// "INF" and "-INF"; NaNs and the patterns the x87 rejects "NAN". Never throws,
// and leaves the floating-point mode and flags as it found them.
std::u16string FormatNumber(Extended value, const NumberFormat& format);
