// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/power_of_ten.h"

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// What the text says, before any arithmetic.
struct NumberText {
    bool negative = false;
    std::u16string_view integerDigits, fractionDigits;
    std::uint64_t digits = 0;  // the value of all digits together, when there are at most 19
    long long exponent = 0;    // N, at most 4999 in magnitude
};

constexpr std::size_t kExactDigits = 19;  // 10^19 - 1 < 2^64

// Takes a run of digits into `value` (which wraps after 19 digits; the
// caller counts them) and returns it.
std::u16string_view TakeDigits(const char16_t*& p, const char16_t* end, std::uint64_t& value) {
    const char16_t* const start = p;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned>(*p) - u'0';
        if (digit > 9) {
            break;
        }
        value = value * 10 + digit;
    }
    return {start, static_cast<std::size_t>(p - start)};
}

// The syntax: blanks, sign, digits, separator and digits, exponent, blanks.
// False when the text is not a number.
//   "  -2,5e3 " -> {negative, "2", "5", 25, 3}   "1e" -> {"1", "", 1, 0}   "e5" -> false
bool Scan(std::u16string_view text, char16_t separator, NumberText& number) {
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    while (p != end && *p == u' ') {
        ++p;
    }
    if (p != end && (*p == u'+' || *p == u'-')) {
        number.negative = *p++ == u'-';
    }
    const char16_t* const numberStart = p;
    std::uint64_t digits = 0;
    number.integerDigits = TakeDigits(p, end, digits);
    if (p != end && *p == separator) {
        ++p;
        number.fractionDigits = TakeDigits(p, end, digits);
    }
    if (p == numberStart) {
        return false;
    }
    number.digits = digits;
    if (p != end && (*p == u'E' || *p == u'e')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == u'+' || *p == u'-')) {
            negativeExponent = *p++ == u'-';
        }
        // The exponent takes digits while its value is below 500: at most
        // four after its leading zeros, 4999 at most. A digit left over
        // makes the text fail below.
        long long exponent = 0;
        for (; p != end && IsDigit(*p) && exponent < 500; ++p) {
            exponent = exponent * 10 + (*p - u'0');
        }
        number.exponent = negativeExponent ? -exponent : exponent;
    }
    while (p != end && *p == u' ') {
        ++p;
    }
    return p == end;
}

// A := A * 10 + digit for every digit, then A * 10^(N - F), each step rounded
// to the extended format. Up to 19 digits the accumulator is an exact
// integer, which the steps leave exact; only the digits after them need the
// extended arithmetic.
Extended Evaluate(const NumberText& number) {
    const std::size_t integerCount = number.integerDigits.size();
    const std::size_t fractionCount = number.fractionDigits.size();
    Extended a;
    if (integerCount + fractionCount <= kExactDigits) {
        a = Extended::FromUnsigned(number.digits);
    } else {
        const std::size_t fromInteger = std::min(integerCount, kExactDigits);
        const std::size_t fromFraction = kExactDigits - fromInteger;
        std::uint64_t leading = 0;
        const char16_t* p = number.integerDigits.data();
        TakeDigits(p, p + fromInteger, leading);
        p = number.fractionDigits.data();
        TakeDigits(p, p + fromFraction, leading);
        a = Extended::FromUnsigned(leading);
        const Extended ten = Extended::FromInteger(10);
        // From 2^68 on a digit lies below half a unit in the last place: the
        // addition rounds back to A and could only raise the inexact flag,
        // which the reading does not look at.
        const Extended noDigitCounts =
            Extended::FromFields(false, Extended::kBias + 68, Extended::kIntegerBit);
        const auto step = [&a, &ten, &noDigitCounts](char16_t digit) {
            a = a * ten;
            if (a < noDigitCounts) {
                a = a + Extended::FromInteger(digit - u'0');
            }
        };
        for (const char16_t digit : number.integerDigits.substr(fromInteger)) {
            step(digit);
        }
        for (const char16_t digit : number.fractionDigits.substr(fromFraction)) {
            step(digit);
        }
    }
    a = ScaleByPowerOfTen(a, number.exponent - static_cast<long long>(fractionCount));
    return number.negative ? -a : a;
}

std::u16string ConversionMessage(std::u16string_view text) {
    std::u16string message;
    message.reserve(text.size() + 40);
    message += u'\'';
    message += text;
    message += u"' is not a valid floating point value";
    return message;
}

}  // namespace

Extended ParseNumber(std::u16string_view text, const NumberFormat& format) {
    NumberText number;
    if (!Scan(text, format.DecimalSeparator, number)) {
        throw EConvertError(ConversionMessage(text));
    }
    // Up to 19 digits with nothing to scale, the value is the digits
    // themselves: no arithmetic, so nothing to round and no flag to read.
    //   "250" -> 250   "2,50e2" -> 250   "2,5" and "25e1" take the steps below
    const std::size_t digitCount = number.integerDigits.size() + number.fractionDigits.size();
    if (digitCount <= kExactDigits &&
        number.exponent == static_cast<long long>(number.fractionDigits.size())) {
        const Extended value = Extended::FromUnsigned(number.digits);
        return number.negative ? -value : value;
    }
    // An overflow on the way (even one that a later step brings back to a
    // finite value or zero) or an invalid step makes the text fail; an
    // underflow does not.
    const ExtendedEnvironment environment;
    const Extended value = Evaluate(number);
    if ((environment.Raised() & (kOverflow | kInvalidOperation)) != 0) {
        throw EConvertError(ConversionMessage(text));
    }
    return value;
}
