// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a number. Its value is that of one sequence of roundings, the
// whole sequence (ReadStepByStep): the accumulator A := A * 10 + d for every
// digit, then A scaled by 10^(N - F) with up to three table constants
// (ScaleByPowerOfTen), each step rounded to the extended format; an overflow
// or an invalid step on the way makes the text fail. Texts of up to 19
// digits take a shortcut to the same bits (ScaledInIntegers), and the texts
// most fields hold a quicker scan (ScanPlain).
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "calc/errors.h"
#include "calc/extended_rounding.h"
#include "calc/number_text.h"
#include "calc/power_of_ten.h"

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// What the text says, before any arithmetic.
struct NumberText {
    bool negative;
    const char16_t* integerDigits;
    std::size_t integerCount;
    const char16_t* fractionDigits;  // after the separator
    std::size_t fractionCount;
    std::uint64_t digits;  // the value of all digits together, when there are at most 19
    int exponent;          // N, at most 4999 in magnitude
};

constexpr std::size_t kExactDigits = 19;  // 10^19 - 1 < 2^64

// Four UTF-16 characters in one integer, the first in the low bits.
std::uint64_t FourCharacters(const char16_t* p) {
    return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 32 |
           std::uint64_t{p[3]} << 48;
}

constexpr std::uint64_t kZeros = 0x0030'0030'0030'0030;  // "0000"

// Each character's value as a digit, c - '0', in its 16 bits, and whether
// all four are digits: c is one exactly when c - '0' is below 10. A
// character below '0' borrows from the next one, which so lies past a
// character that is no digit anyway; past 10 or below '0', c - '0' + 0x7FF6
// or c - '0' itself has its bit 15 set (a carry out of the first goes to the
// next character, past one that is no digit too).
//   "1234" -> {0x0004'0003'0002'0001, true}   "12.5" -> false
bool FourDigitValues(std::uint64_t four, std::uint64_t& values) {
    values = four - kZeros;
    return ((values | (values + 0x7FF6'7FF6'7FF6'7FF6)) & 0x8000'8000'8000'8000) == 0;
}

// The value of four digits given as FourDigitValues gives them, the first
// the most significant:
//   "1234" -> 1234
std::uint32_t ValueOfFourDigits(std::uint64_t d) {
    // Pairs: 10 * d0 + d1 in bits 0..15, 10 * d2 + d3 in bits 32..47.
    const std::uint64_t pairs = (d * 10 + (d >> 16)) & 0x0000'FFFF'0000'FFFF;
    // 100 * (10 * d0 + d1) + (10 * d2 + d3) in bits 32..63.
    return static_cast<std::uint32_t>((pairs * (1 + (std::uint64_t{100} << 32))) >> 32);
}

// Takes a run of digits into `value` (which wraps after 19 digits; the
// caller counts them) and returns where it ends. With kInFours, eight or
// four digits at a time where there are so many: value * 10^4 + their value
// is the same as four single steps (modulo 2^64 too).
template <bool kInFours>
[[gnu::always_inline]] inline const char16_t* TakeDigits(const char16_t* p, const char16_t* end,
                                                         std::uint64_t& value) {
    if constexpr (kInFours) {
        std::uint64_t first, second;
        while (end - p >= 4 && FourDigitValues(FourCharacters(p), first)) {
            // Eight at a time where they are there shortens the chain of
            // multiplications.
            if (end - p >= 8 && FourDigitValues(FourCharacters(p + 4), second)) {
                value = value * 100'000'000 + (std::uint64_t{ValueOfFourDigits(first)} * 10000 +
                                               ValueOfFourDigits(second));
                p += 8;
            } else {
                value = value * 10000 + ValueOfFourDigits(first);
                p += 4;
            }
        }
    }
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned>(*p) - u'0';
        if (digit > 9) {
            break;
        }
        value = value * 10 + digit;
    }
    return p;
}

// An exponent after its 'E' or 'e': an optional sign, then digits while its
// value is below 500, so at most four after its leading zeros and 4999 at
// most; a digit left over makes the text fail. Returns where it ends.
//   "-07" -> -7   "" -> 0   "49999" -> 4999, the last 9 left over
[[gnu::always_inline]] inline const char16_t* TakeExponent(const char16_t* p, const char16_t* end,
                                                           int& exponent) {
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p++ == u'-';
    }
    int value = 0;
    for (; p != end && IsDigit(*p) && value < 500; ++p) {
        value = value * 10 + (*p - u'0');
    }
    exponent = negative ? -value : value;
    return p;
}

// The syntax: blanks, sign, digits, separator and digits, exponent, blanks.
// False when the text is not a number.
//   "  -2,5e3 " -> {negative, "2", "5", 25, 3}   "1e" -> {"1", "", 1, 0}   "e5" -> false
// kLong: for texts long enough to hold runs of four digits and more.
template <bool kLong>
[[gnu::always_inline]] inline bool Scan(std::u16string_view text, char16_t separator,
                                        NumberText& number) {
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    bool negative = false;
    if (p != end && static_cast<unsigned>(*p) - u'0' > 9) {  // most texts start with a digit
        while (p != end && *p == u' ') {
            ++p;
        }
        if (p != end && (*p == u'+' || *p == u'-')) {
            negative = *p++ == u'-';
        }
    }
    const char16_t* const integerDigits = p;
    std::uint64_t digits = 0;
    p = TakeDigits<kLong>(p, end, digits);
    const char16_t* const integerEnd = p;
    const char16_t* fractionDigits = p;
    if (p != end && *p == separator) {
        fractionDigits = ++p;
        p = TakeDigits<kLong>(p, end, digits);
    }
    const char16_t* const fractionEnd = p;
    if (p == integerDigits) {
        return false;  // neither a digit nor the separator
    }
    int exponent = 0;
    if (p != end && (*p == u'E' || *p == u'e')) {
        p = TakeExponent(p + 1, end, exponent);
    }
    while (p != end && *p == u' ') {
        ++p;
    }
    number = {negative,
              integerDigits,
              static_cast<std::size_t>(integerEnd - integerDigits),
              fractionDigits,
              static_cast<std::size_t>(fractionEnd - fractionDigits),
              digits,
              exponent};
    return p == end;
}

// The text most fields hold: 1 to 19 characters, digits with at most one
// separator and an exponent, no blank and no sign. Gives the digits' value
// (at most 19 digits) and the scale, N - F, as Scan finds them for it; false
// for any other text, which Scan reads.
//   "2,5" -> {25, -1}   "7" -> {7, 0}   "," -> {0, 0}   "1,5e-7" -> {15, -8}
//   "-2", " 2" and "2 " -> false
template <bool kLong>
[[gnu::always_inline]] inline bool ScanPlain(std::u16string_view text, char16_t separator,
                                             std::uint64_t& digits, int& scale) {
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    p = TakeDigits<kLong>(p, end, digits);
    const char16_t* fraction = p;
    if (p != end && *p == separator) {
        fraction = ++p;
        p = TakeDigits<kLong>(p, end, digits);
    }
    if (p == text.data()) {
        return false;  // neither a digit nor the separator
    }
    scale = -static_cast<int>(p - fraction);
    if (p != end && (*p == u'E' || *p == u'e')) {
        int exponent;
        p = TakeExponent(p + 1, end, exponent);
        scale += exponent;
    }
    return p == end;
}

// A := A * 10 + digit for every digit, then A * 10^(N - F), each step rounded
// to the extended format. Up to 19 digits the accumulator is an exact
// integer, which the steps leave exact; only the digits after them need the
// extended arithmetic.
Extended Evaluate(const NumberText& number) {
    const std::size_t integerCount = number.integerCount;
    const std::size_t fractionCount = number.fractionCount;
    Extended a;
    if (integerCount + fractionCount <= kExactDigits) {
        a = Extended::FromUnsigned(number.digits);
    } else {
        const std::size_t fromInteger = std::min(integerCount, kExactDigits);
        const std::size_t fromFraction = kExactDigits - fromInteger;
        std::uint64_t leading = 0;
        TakeDigits<true>(number.integerDigits, number.integerDigits + fromInteger, leading);
        TakeDigits<true>(number.fractionDigits, number.fractionDigits + fromFraction, leading);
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
        std::for_each(number.integerDigits + fromInteger, number.integerDigits + integerCount,
                      step);
        std::for_each(number.fractionDigits + fromFraction, number.fractionDigits + fractionCount,
                      step);
    }
    a = ScaleByPowerOfTen(a, number.exponent - static_cast<long long>(fractionCount));
    return number.negative ? -a : a;
}

// --- The shortcut: the whole sequence's steps in integers --------------------
//
// For up to 19 digits (not all zeros) and a scale |N - F| below 5120, the
// shortcut takes the whole sequence's own steps in integers while each
// result stays a normal value (ScaledInIntegers).
//
// Why it gives the whole sequence's bits, flags and failures: up to 19
// digits every step A := A * 10 + d is exact (A < 10^19 < 2^64), so A is the
// digits' value. ScaleByPowerOfTen then takes its steps with the table's
// constants in this order: 10^r for r = |scale| mod 32 (10^0 = 1 included),
// 10^(32k) for k = (|scale| div 32) mod 16 where k is not 0, 10^(512j) for
// j = |scale| div 512 where j is not 0; multiplying for a positive scale,
// dividing for a negative one. The shortcut takes the same steps with the
// same constants. Each is the exact product or quotient of two normal values
// rounded once, to nearest with ties to even; where its result is a normal
// value reached with no flag but inexact, that rounding has one answer,
// which the x87 and the software arithmetic give, and which the software
// arithmetic's own rounding (extended_rounding.h) gives here. The inexact
// flag is all such a step raises, and the reading does not look at it. Any
// other step, one whose result lies below the normal range or beyond it,
// ends the shortcut, and the whole sequence decides, failing the text on an
// overflow. Nothing here touches the floating-point state, so the caller's
// mode and flags stay as they were, as the whole sequence's environment
// leaves them.

// 5^r for r = 0..27 (10^r = 5^r * 2^r, and 5^27 < 2^63: the table's first 28
// entries are the exact powers), with what finds a multiple of 5^r without a
// division: 5^r is odd, so n -> n * inverse (mod 2^64) is one to one and takes
// the multiples q * 5^r below 2^64 to their quotients q, all at most
// (2^64 - 1) / 5^r, and so nothing else there.
struct ExactPower {
    std::uint64_t power;
    std::uint64_t inverse;  // power * inverse = 1 (mod 2^64)
    std::uint64_t maxQuotient;
};
constexpr int kExactPowers = 27;
constexpr auto kExactPowerTable = [] {
    std::array<ExactPower, kExactPowers + 1> table{};
    std::uint64_t power = 1;
    for (ExactPower& entry : table) {
        // Newton's step x := x * (2 - power * x) doubles the correct low
        // bits; power itself has three (an odd square is 1 mod 8).
        std::uint64_t inverse = power;
        for (int i = 0; i < 5; ++i) {
            inverse *= 2 - power * inverse;
        }
        entry = {power, inverse, ~std::uint64_t{0} / power};
        power *= 5;
    }
    return table;
}();

// A finite non-zero value as the steps take it: significand * 2^(exponent -
// 63), the significand's top bit set.
struct Unpacked {
    int exponent;
    std::uint64_t significand;
};

// n * 2^twos for n > 0.
Unpacked Whole(std::uint64_t n, int twos) {
    const int shift = std::countl_zero(n);
    return {63 - shift + twos, n << shift};
}

// A table constant unpacked, with its significand's reciprocals for
// dividing; none for 10^0, by which a step needs no rounding and is taken
// before (FirstStep).
struct Constant {
    Unpacked value;
    std::uint64_t reciprocal;
    extended_rounding::u128 wideReciprocal;
};
template <std::size_t N>
constexpr std::array<Constant, N> ConstantsOf(const Extended (&table)[N]) {
    std::array<Constant, N> constants{};
    for (std::size_t i = 1; i < N; ++i) {
        const std::uint64_t significand = table[i].Significand();
        constants[i] = {{table[i].BiasedExponent() - Extended::kBias, significand},
                        extended_rounding::ReciprocalOf(significand),
                        extended_rounding::WideReciprocalOf(significand)};
    }
    return constants;
}
constexpr auto kConstants = ConstantsOf(kPowerOfTen);
constexpr auto kConstants32 = ConstantsOf(kPowerOfTen32);
constexpr auto kConstants512 = ConstantsOf(kPowerOfTen512);

// a * c or a / c rounded once, into a; false where the result is not a
// normal value reached with at most the inexact flag. A division goes by
// c's wide reciprocal where that can tell (RoundedQuotientByWideReciprocal),
// else by the division itself.
[[gnu::always_inline]] inline bool Step(Unpacked& a, const Constant& c, bool divide) {
    using namespace extended_rounding;
    Rounded r;
    if (!divide) {
        r = RoundedProduct(a.exponent, a.significand, c.value.exponent, c.value.significand);
    } else if (!RoundedQuotientByWideReciprocal(a.exponent, a.significand, c.value.exponent,
                                                c.wideReciprocal, r)) [[unlikely]] {
        r = RoundedQuotient(a.exponent, a.significand, c.value.exponent, c.value.significand,
                            c.reciprocal);
    }
    if (r.biasedExponent == 0 || (r.flags & ~unsigned{kInexact}) != 0) {
        return false;
    }
    a = {r.biasedExponent - Extended::kBias, r.significand};
    return true;
}

// The first step, digits * 10^r or digits / 10^r; false where its result is
// not a normal value reached with at most the inexact flag. Two of them need
// no rounding and are found without it: digits * 5^r below 2^64 makes
// digits * 10^r = (digits * 5^r) * 2^r exact, and digits a multiple of 5^r
// makes digits / 10^r = (digits / 5^r) * 2^-r exact (r = 0 included).
[[gnu::always_inline]] inline bool FirstStep(std::uint64_t digits, unsigned r, bool divide,
                                             Unpacked& a) {
    if (r <= kExactPowers) {
        const ExactPower& power = kExactPowerTable[r];
        if (!divide) {
            const extended_rounding::u128 product = extended_rounding::u128{digits} * power.power;
            if ((product >> 64) == 0) {
                a = Whole(static_cast<std::uint64_t>(product), static_cast<int>(r));
                return true;
            }
        } else if (const std::uint64_t quotient = digits * power.inverse;
                   quotient <= power.maxQuotient) {
            a = Whole(quotient, -static_cast<int>(r));
            return true;
        }
    }
    a = Whole(digits, 0);
    return Step(a, kConstants[r], divide);
}

// A normal value back in its fields.
Extended Packed(const Unpacked& a) {
    return Extended::FromFields(false, static_cast<std::uint16_t>(a.exponent + Extended::kBias),
                                a.significand);
}

// The shortcut (see above): digits (1 to 10^19 - 1) * 10^scale for
// |scale| < 5120, step by step; false where a step's result is not normal.
//   (25, -1) -> 2.5   (3, 15) -> 3e15, exact   (1, -1) -> 0.1, rounded once
//   (1, 300) -> (1 * 10^12) * 10^288, the second step rounded
//   (1, -4950) -> false: a step's result lies below the normal range
[[gnu::always_inline]] inline bool ScaledInIntegers(std::uint64_t digits, int scale,
                                                    Extended& value) {
    const bool divide = scale < 0;
    const auto m = static_cast<unsigned>(divide ? -scale : scale);
    const unsigned k = (m / 32) % 16, j = m / 512;
    Unpacked a;
    if (!FirstStep(digits, m % 32, divide, a) || (k != 0 && !Step(a, kConstants32[k], divide)) ||
        (j != 0 && !Step(a, kConstants512[j], divide))) {
        return false;
    }
    value = Packed(a);
    return true;
}

[[noreturn, gnu::noinline, gnu::cold]] void FailConversion(std::u16string_view text) {
    std::u16string message;
    message.reserve(text.size() + 40);
    message += u'\'';
    message += text;
    message += u"' is not a valid floating point value";
    throw EConvertError(message);
}

// The whole sequence on the extended arithmetic, for a text that is a
// number. An overflow on the way (even one that a later step brings back to
// a finite value or zero) or an invalid step makes the text fail; an
// underflow does not. The text is scanned again here, so that the paths
// before keep what the scan found in registers.
[[gnu::noinline]] Extended ReadStepByStep(std::u16string_view text, char16_t separator) {
    NumberText number{};
    Scan<true>(text, separator, number);
    const ExtendedEnvironment environment;
    const Extended value = Evaluate(number);
    if ((environment.Raised() & (kOverflow | kInvalidOperation)) != 0) {
        FailConversion(text);
    }
    return value;
}

// Up to 19 digits, not all zeros, scaled by 10^scale (|scale| <= 4999 + 19,
// the exponent's limit and the digits'): the shortcut, else the whole
// sequence.
[[gnu::noinline]] Extended ReadScaled(std::uint64_t digits, int scale, bool negative,
                                      std::u16string_view text, char16_t separator) {
    Extended value;
    if (ScaledInIntegers(digits, scale, value)) {
        return negative ? -value : value;
    }
    return ReadStepByStep(text, separator);
}

// Any text: Scan, then the value the way ParseNumber takes a plain one.
[[gnu::noinline]] Extended ReadAnyText(std::u16string_view text, char16_t separator) {
    NumberText number;
    const bool isNumber = text.size() >= 8 ? Scan<true>(text, separator, number)
                                           : Scan<false>(text, separator, number);
    if (!isNumber) [[unlikely]] {
        FailConversion(text);
    }
    if (number.integerCount + number.fractionCount <= kExactDigits) {
        const int scale = number.exponent - static_cast<int>(number.fractionCount);
        if (scale == 0) {
            const Extended value = Extended::FromUnsigned(number.digits);
            return number.negative ? -value : value;
        }
        if (number.digits != 0) {
            return ReadScaled(number.digits, scale, number.negative, text, separator);
        }
    }
    return ReadStepByStep(text, separator);
}

}  // namespace

Extended ParseNumber(std::u16string_view text, const NumberFormat& format) {
    // A plain text (ScanPlain) goes the way ReadAnyText takes it, without
    // what that looks for first: no sign, no blanks, at most 19 digits.
    const char16_t separator = format.DecimalSeparator;
    std::uint64_t digits = 0;
    int scale;
    if (text.size() - 1 < kExactDigits &&
        (text.size() >= 8 ? ScanPlain<true>(text, separator, digits, scale)
                          : ScanPlain<false>(text, separator, digits, scale))) {
        // Up to 19 digits with nothing to scale, the value is the digits
        // themselves: no arithmetic, so nothing to round and no flag to read.
        //   "250" -> 250   "2,50e2" -> 250   "2,5" and "25e1" take a step
        if (scale == 0) {
            return Extended::FromUnsigned(digits);
        }
        // A scale from -31 to -1 is the shortcut's one step, a division by
        // 10^-scale, whose result a value of up to 19 digits keeps normal
        // (it stays between 10^-31 and 10^19); any other scale takes its
        // steps in ReadScaled.
        if (digits != 0) {
            if (scale < 0 && scale > -32) {
                Unpacked a;
                if (FirstStep(digits, static_cast<unsigned>(-scale), true, a)) {
                    return Packed(a);
                }
            } else {
                return ReadScaled(digits, scale, false, text, separator);
            }
        }
    }
    return ReadAnyText(text, separator);
}
