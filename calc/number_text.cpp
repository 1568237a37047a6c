// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/decimal_exponent.h"
#include "calc/errors.h"
#include "calc/power_of_ten.h"
#include "calc/soft_extended.h"

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// What the text says, before any arithmetic.
struct NumberText {
    bool negative = false;
    std::u16string_view integerDigits, fractionDigits;
    long long exponent = 0;  // N, at most 4999 in magnitude
};

// The syntax: blanks, sign, digits, separator and digits, exponent, blanks.
bool Scan(std::u16string_view text, char16_t separator, NumberText& number) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == u' ') {
        ++i;
    }
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        number.negative = text[i] == u'-';
        ++i;
    }
    const std::size_t numberStart = i;
    while (i < n && IsDigit(text[i])) {
        ++i;
    }
    number.integerDigits = text.substr(numberStart, i - numberStart);
    if (i < n && text[i] == separator) {
        const std::size_t fractionStart = ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
        }
        number.fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    if (i == numberStart) {
        return false;
    }
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        // The exponent takes digits until it reaches 500, so at most four.
        long long exponent = 0;
        while (i < n && IsDigit(text[i])) {
            exponent = exponent * 10 + (text[i] - u'0');
            ++i;
            if (exponent >= 500) {
                break;
            }
        }
        number.exponent = negativeExponent ? -exponent : exponent;
    }
    while (i < n && text[i] == u' ') {
        ++i;
    }
    return i == n;
}

// Takes digits into an integer while A * 10 + digit stays below 2^64; up to
// there the extended accumulator A is exact and equal to it. Returns how many
// digits it took.
std::size_t AccumulateExactly(std::u16string_view digits, std::uint64_t& accumulator) {
    constexpr std::uint64_t kLimit = UINT64_MAX / 10;
    std::size_t i = 0;
    for (; i < digits.size(); ++i) {
        const unsigned digit = digits[i] - u'0';
        if (accumulator > kLimit || (accumulator == kLimit && digit > UINT64_MAX % 10)) {
            break;
        }
        accumulator = accumulator * 10 + digit;
    }
    return i;
}

// The value of the scanned number: A := A * 10 + digit over all digits, then
// A * 10^(N - F), each step rounded to the extended format. False when a step
// overflows the extended range; an underflow gives a subnormal value or zero.
bool Evaluate(const NumberText& number, long double& result) {
    std::uint64_t accumulator = 0;
    std::u16string_view integerRest = number.integerDigits, fractionRest = number.fractionDigits;
    integerRest.remove_prefix(AccumulateExactly(integerRest, accumulator));
    if (integerRest.empty()) {
        fractionRest.remove_prefix(AccumulateExactly(fractionRest, accumulator));
    }
    SoftExtended a = SoftFromInteger(accumulator);
    for (std::u16string_view rest : {integerRest, fractionRest}) {
        for (char16_t c : rest) {
            if (!SoftMultiplyByTenAndAdd(a, c - u'0')) {
                return false;
            }
        }
    }
    const long long scale = number.exponent - static_cast<long long>(number.fractionDigits.size());
    if (!SoftScaleByPowerOfTen(a, scale)) {
        return false;
    }
    const long double value = SoftToLongDouble(a);
    result = number.negative ? -value : value;
    return true;
}

// How far the compact reading got.
enum class Compact { NotCompact, Value, OutOfRange };

// The texts typed into a field nearly always: no blanks, at most 19 digits,
// an optional separator and exponent. Their digits are an exact integer, so
// the value needs only the scaling, and with a scale down to 10^-27 a single
// exact division. Anything else goes to the general reading.
Compact ReadCompact(std::u16string_view text, char16_t separator, long double& result) {
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == u'-' || *p == u'+')) {
        negative = *p++ == u'-';
    }
    const char16_t* const numberStart = p;
    std::uint64_t digits = 0;
    int count = 0;
    // Takes a run of digits into `digits`; wraps past 19 digits, which the
    // count then rejects.
    const auto takeDigits = [&p, end, &digits, &count] {
        for (; p != end; ++p) {
            const unsigned digit = static_cast<unsigned>(*p) - u'0';
            if (digit >= 10) {
                break;
            }
            digits = digits * 10 + digit;
            ++count;
        }
    };
    takeDigits();
    long long places = 0;
    if (p != end && *p == separator) {
        const char16_t* const fractionStart = ++p;
        takeDigits();
        places = p - fractionStart;
    }
    if (p == numberStart || count > 19) {
        return Compact::NotCompact;
    }
    long long exponent = 0;
    if (p != end && (*p == u'e' || *p == u'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == u'-' || *p == u'+')) {
            negativeExponent = *p++ == u'-';
        }
        for (; p != end && exponent < 500; ++p) {
            const unsigned digit = static_cast<unsigned>(*p) - u'0';
            if (digit >= 10) {
                break;
            }
            exponent = exponent * 10 + digit;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (p != end) {
        return Compact::NotCompact;
    }
    const long long scale = exponent - places;
    long double value;
    if (scale == 0 && digits < (std::uint64_t{1} << 63)) {
        value = static_cast<long double>(static_cast<std::int64_t>(digits));  // exact
    } else if (scale < 0 && scale >= -kMaxExactScale) {
        value = SoftDivideByPowerOfTen(digits, static_cast<int>(-scale));
    } else {
        SoftExtended a = SoftFromInteger(digits);
        if (!SoftScaleByPowerOfTen(a, scale)) {
            return Compact::OutOfRange;
        }
        value = SoftToLongDouble(a);
    }
    result = negative ? -value : value;
    return Compact::Value;
}

std::u16string ConversionMessage(std::u16string_view text) {
    std::u16string message;
    message.reserve(text.size() + 40);
    message += u'\'';
    message += text;
    message += u"' is not a valid floating point value";
    return message;
}

constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;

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
    for (int i = 0; i < 100; ++i) {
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

// Drops the trailing decimal zeros of a non-zero value with at most 15
// trailing zeros: 8, 4, 2 and 1 of them, each taken at most once.
std::uint64_t WithoutTrailingZeros(std::uint64_t value) {
    for (std::uint64_t power : {100'000'000ULL, 10'000ULL, 100ULL, 10ULL}) {
        if (value % power == 0) {
            value /= power;
        }
    }
    return value;
}

// The integer value of x when it is a whole number below 10^15, else 0.
// For these every step of the eighteen-digit algorithm is exact (one
// multiplication by an exact 10^(18-E) into a product below 10^18), so their
// text is simply their digits.
std::uint64_t SmallWholeNumber(long double x) {
    const auto [significand, exponent] =
        SoftFromLongDouble(x);  // x = significand * 2^(exponent - 63)
    if (exponent < 0 || exponent > 49 || (significand << (exponent + 1)) != 0) {
        return 0;
    }
    const std::uint64_t value = significand >> (63 - exponent);
    return value < kTenTo15 ? value : 0;
}

// |v| * 10^scale rounded to an integer, to nearest with ties to even, for a
// product between 10^17 and 10^18: the scaling's steps in integer arithmetic
// (the same bits as the x87's), then the rounding as a shift.
std::uint64_t EighteenDigits(long double magnitude, int scale) {
    SoftExtended product = SoftFromLongDouble(magnitude);
    SoftScaleByPowerOfTen(product, scale);
    const int fractionBits = 63 - product.exponent;  // 4 to 7 for these products
    const std::uint64_t whole = product.significand >> fractionBits;
    const std::uint64_t fraction = product.significand & ((std::uint64_t{1} << fractionBits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
    return whole + ((fraction > half || (fraction == half && (whole & 1) != 0)) ? 1 : 0);
}

// std::fpclassify from the bits: a comparison on the x87 would raise the
// denormal flag for a subnormal value, and a conversion leaves the flags alone.
int Classify(long double x) {
    std::uint64_t significand;
    std::uint16_t biased;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&biased, reinterpret_cast<const char*>(&x) + 8, 2);
    biased &= 0x7FFF;
    if (biased == 0x7FFF) {
        return (significand << 1) == 0 ? FP_INFINITE : FP_NAN;
    }
    if (biased == 0) {
        return significand == 0 ? FP_ZERO : FP_SUBNORMAL;
    }
    return FP_NORMAL;
}

}  // namespace

NumberFormat& ProgramNumberFormat() {
    static NumberFormat format;
    return format;
}

long double ParseNumber(std::u16string_view text, const NumberFormat& format) {
    NumberText number;
    long double value = 0;
    switch (ReadCompact(text, format.DecimalSeparator, value)) {
        case Compact::Value:
            return value;
        case Compact::OutOfRange:
            throw EConvertError(ConversionMessage(text));
        case Compact::NotCompact:
            break;
    }
    if (!Scan(text, format.DecimalSeparator, number) || !Evaluate(number, value)) {
        throw EConvertError(ConversionMessage(text));
    }
    return value;
}

std::u16string FormatNumber(long double value, const NumberFormat& format) {
    switch (Classify(value)) {
        case FP_NAN:
            return u"NAN";
        case FP_INFINITE:
            return std::signbit(value) ? u"-INF" : u"INF";
        case FP_ZERO:
        case FP_SUBNORMAL:
            return u"0";
        default:
            break;
    }
    const bool negative = std::signbit(value);
    const long double magnitude = std::fabs(value);
    if (const std::uint64_t whole = SmallWholeNumber(magnitude)) {
        char16_t buffer[17];
        char16_t* first = WriteDigitsBackwards(whole, buffer + 17);
        if (negative) {
            *--first = u'-';
        }
        return std::u16string(first, buffer + 17);
    }

    // Eighteen digits from the extended product, rounded to an integer.
    int exponent = DecimalExponent(magnitude);
    std::uint64_t digits = EighteenDigits(magnitude, 18 - exponent);
    if (digits >= kTenTo18) {
        digits = kTenTo17;
        ++exponent;
    }

    // Fifteen digits, the sixteenth rounding half up.
    std::uint64_t significant = digits / 1000;
    if (digits % 1000 >= 500) {
        ++significant;
        if (significant == kTenTo15) {
            significant = 1;
            ++exponent;
        }
    }
    // The fifteen digits, trailing zeros dropped: D has `count` digits.
    const std::uint64_t shortened = WithoutTrailingZeros(significant);
    char16_t digitBuffer[16];
    WriteEightDigits(static_cast<std::uint32_t>(shortened / 100'000'000), digitBuffer);
    WriteEightDigits(static_cast<std::uint32_t>(shortened % 100'000'000), digitBuffer + 8);
    const char16_t* first = digitBuffer;
    while (*first == u'0') {
        ++first;
    }
    const char16_t* const digitsEnd = digitBuffer + 16;
    const auto count = static_cast<int>(digitsEnd - first);

    // At most: sign, 15 digits, separator, "E-", four exponent digits; or
    // "-0," with three zeros and 15 digits.
    char16_t buffer[32];
    char16_t* out = buffer;
    if (negative) {
        *out++ = u'-';
    }
    if (exponent > 15 || exponent < -3) {
        *out++ = first[0];
        if (count > 1) {
            *out++ = format.DecimalSeparator;
            out = std::copy(first + 1, digitsEnd, out);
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
        if (count <= exponent) {
            out = std::copy(first, digitsEnd, out);
            out = std::fill_n(out, exponent - count, u'0');
        } else {
            out = std::copy(first, first + exponent, out);
            *out++ = format.DecimalSeparator;
            out = std::copy(first + exponent, digitsEnd, out);
        }
    } else {
        *out++ = u'0';
        *out++ = format.DecimalSeparator;
        out = std::fill_n(out, -exponent, u'0');
        out = std::copy(first, digitsEnd, out);
    }
    return std::u16string(buffer, out);
}
