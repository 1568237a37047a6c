// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "calc/decimal_digits.h"
#include "calc/number_text.h"

namespace {

// Writes the decimal digits of `value` (no leading zeros) ending at `end`;
// returns the first written position. For the exponent's few digits.
char16_t* WriteDigitsBackwards(std::uint64_t value, char16_t* end) {
    do {
        *--end = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

constexpr auto kDigitPairs = [] {
    std::array<char16_t, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char16_t>(u'0' + i / 10);
        pairs[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
    }
    return pairs;
}();

// Writes exactly eight digits of `value` (below 10^8), two at a time.
void WriteEightDigits(std::uint32_t value, char16_t* out) {
    for (int i = 6; i >= 0; i -= 2) {
        const std::uint32_t pair = value % 100;
        value /= 100;
        out[i] = kDigitPairs[2 * pair];
        out[i + 1] = kDigitPairs[2 * pair + 1];
    }
}

// The digit string D with the sign and the separator, in one of three
// layouts (E is the decimal exponent, D = d1 d2 ... dn):
//   scientific for E > 15 or E < -3:  d1 [sep d2...dn] "E" [-] |E - 1|
//   fixed for 1 <= E <= 15:           the first E digits (padded with zeros) [sep the rest]
//   fixed below one for -3 <= E <= 0: "0" sep, -E zeros, D
std::u16string Layout(bool negative, const DecimalDigits& d, char16_t separator) {
    char16_t digitBuffer[16];
    WriteEightDigits(static_cast<std::uint32_t>(d.digits / 100'000'000), digitBuffer);
    WriteEightDigits(static_cast<std::uint32_t>(d.digits % 100'000'000), digitBuffer + 8);
    const char16_t* const last = digitBuffer + 16;
    const char16_t* const first = last - d.count;
    const int exponent = d.exponent;

    // At most: sign, 15 digits, separator, "E-", four exponent digits; or
    // "-0," with three zeros and 15 digits.
    char16_t buffer[32];
    char16_t* out = buffer;
    if (negative) {
        *out++ = u'-';
    }
    if (exponent > 15 || exponent < -3) {
        *out++ = first[0];
        if (d.count > 1) {
            *out++ = separator;
            out = std::copy(first + 1, last, out);
        }
        *out++ = u'E';
        const int shown = exponent - 1;
        if (shown < 0) {
            *out++ = u'-';
        }
        char16_t exponentBuffer[8];
        const char16_t* const exponentFirst =
            WriteDigitsBackwards(static_cast<std::uint64_t>(std::abs(shown)), exponentBuffer + 8);
        out = std::copy(exponentFirst, static_cast<const char16_t*>(exponentBuffer + 8), out);
    } else if (exponent >= 1) {
        if (d.count <= exponent) {
            out = std::copy(first, last, out);
            out = std::fill_n(out, exponent - d.count, u'0');
        } else {
            out = std::copy(first, first + exponent, out);
            *out++ = separator;
            out = std::copy(first + exponent, last, out);
        }
    } else {
        *out++ = u'0';
        *out++ = separator;
        out = std::fill_n(out, -exponent, u'0');
        out = std::copy(first, last, out);
    }
    return std::u16string(buffer, out);
}

}  // namespace

std::u16string FormatNumber(Extended value, const NumberFormat& format) {
    if (!value.IsFinite()) {
        if (value.IsInfinite()) {
            return value.Negative() ? u"-INF" : u"INF";
        }
        return u"NAN";
    }
    if (value.IsZero() || value.IsSubnormal()) {
        return u"0";
    }
    return Layout(value.Negative(), FifteenDigits(value.Abs()), format.DecimalSeparator);
}
