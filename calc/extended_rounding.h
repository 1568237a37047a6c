// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact results rounded into the extended format in integers: the one
// round-and-pack of the software arithmetic (extended_software.cpp), and the
// products and quotients of finite values that feed it. The number reading's
// shortcut (parse_number.cpp) takes its steps here too, whichever arithmetic
// the program is built with. Plain C++ but for the compilers' 128-bit integer.

#include <bit>
#include <cstdint>
#include <utility>

#include "calc/extended.h"

namespace extended_rounding {

__extension__ typedef unsigned __int128 u128;

// A binary format to round into.
struct Format {
    int precision;  // significand bits, the integer bit counted
    int bias;       // a normal value's exponent field is its exponent plus this
    int maxBiased;  // the exponent field of the infinities
};

inline constexpr Format kExtendedFormat{64, Extended::kBias, Extended::kMaxBiased};
inline constexpr Format kDoubleFormat{53, 1023, 0x7FF};

// A rounded value's fields in its format, and the flags the rounding raises.
struct Rounded {
    std::uint16_t biasedExponent;  // 0 for zero and subnormals, maxBiased for infinities
    std::uint64_t significand;     // the integer bit (bit precision - 1) included
    unsigned flags;                // ExtendedFlag bits
};

// A u128 shifted right by n, with whether any 1 bit fell off.
//   (0b1011, 2) -> {0b10, true}   (0b1000, 3) -> {1, false}   (1, 200) -> {0, true}
constexpr std::pair<u128, bool> ShiftRightSticky(u128 x, int n) {
    if (n <= 0) {
        return {x, false};
    }
    if (n >= 128) {
        return {0, x != 0};
    }
    return {x >> n, (x << (128 - n)) != 0};
}

// Below the normal range: fewer bits kept the further down, and the x87's
// underflow flag when the result is inexact and tiny (below the normal range
// after rounding to the full precision with an unbounded exponent).
// `biased` is at most 0 here.
[[gnu::cold]] inline Rounded RoundTiny(int biased, u128 significand, bool sticky,
                                       const Format& format) {
    const int roundPosition = 128 - format.precision;
    const auto [withRoundBit, lost] = ShiftRightSticky(significand, roundPosition - biased);
    const bool roundBit = (withRoundBit & 1) != 0;
    auto kept = static_cast<std::uint64_t>(withRoundBit >> 1);
    if (roundBit && (lost || sticky || (kept & 1) != 0)) {
        ++kept;
    }
    const bool inexact = roundBit || lost || sticky;
    // Just below the range, a value whose full-precision rounding carries
    // into the smallest normal value is not tiny.
    const bool reachesNormal =
        biased == 0 && (significand >> roundPosition) == (u128{1} << format.precision) - 1 &&
        ((significand >> (roundPosition - 1)) & 1) != 0;
    // A significand that rounded up into the integer bit is the smallest normal value.
    const bool normal = (kept >> (format.precision - 1)) != 0;
    return {static_cast<std::uint16_t>(normal ? 1 : 0), kept,
            !inexact        ? 0u
            : reachesNormal ? unsigned{kInexact}
                            : kInexact | kUnderflow};
}

// The one rounding of every result: significand * 2^(exponent - 127), whose
// significand has its top bit set and `sticky` for non-zero bits below it,
// rounded into `format` to nearest, ties to even, with the x87's flags:
// inexact; underflow (see RoundTiny); beyond the range an infinity, with
// overflow and inexact.
//   (0, 2^127, false, extended) -> {0x3FFF, 2^63, 0}                      1
//   (0, 2^127 + 2^63, false, extended) -> {0x3FFF, 2^63, inexact}          1 + 2^-64: a tie, to
//   even (0, 2^127 + 2^63, true, extended) -> {0x3FFF, 2^63 + 1, inexact}       just above the tie
//   (16384, 2^127, false, extended) -> {0x7FFF, 2^63, overflow | inexact}  2^16384
[[gnu::always_inline]] inline Rounded RoundAndPack(int exponent, u128 significand, bool sticky,
                                                   const Format& format) {
    int biased = exponent + format.bias;
    if (biased < 1) {
        return RoundTiny(biased, significand, sticky, format);
    }
    const int roundPosition = 128 - format.precision;  // the lowest kept bit
    auto kept = static_cast<std::uint64_t>(significand >> roundPosition);
    const u128 below = significand << format.precision;  // the dropped bits, at the top
    const bool roundBit = (below >> 127) != 0;
    const bool rest = (below << 1) != 0 || sticky;
    const std::uint64_t integerBit = std::uint64_t{1} << (format.precision - 1);
    if (roundBit && (rest || (kept & 1) != 0)) {
        ++kept;
        // Rounded up to the next power of two: all ones plus one, past the
        // precision (for 64 bits, round to 0).
        if (format.precision == 64 ? kept == 0 : (kept >> format.precision) != 0) {
            kept = integerBit;
            ++biased;
        }
    }
    if (biased >= format.maxBiased) {
        return {static_cast<std::uint16_t>(format.maxBiased), integerBit, kOverflow | kInexact};
    }
    return {static_cast<std::uint16_t>(biased), kept, roundBit || rest ? unsigned{kInexact} : 0u};
}

// The same for a significand whose top bit need not be set (not zero).
//   (0, 1, false) -> {0x3FFF - 127, 2^63, 0}   2^-127
[[gnu::always_inline]] inline Rounded RoundToExtended(int exponent, u128 significand, bool sticky) {
    const auto high = static_cast<std::uint64_t>(significand >> 64);
    const int shift = high != 0 ? std::countl_zero(high)
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(significand));
    return RoundAndPack(exponent - shift, significand << shift, sticky, kExtendedFormat);
}

// d's reciprocal for DivideSignificands: floor((2^128 - 1) / d) - 2^64, for
// d with its top bit set.
//   2^63 -> 2^64 - 1   (2^64 - 1) -> 1
constexpr std::uint64_t ReciprocalOf(std::uint64_t d) {
    return static_cast<std::uint64_t>(~u128{0} / d - (u128{1} << 64));
}

// (high * 2^64) / d for high < d and d's top bit set, through d's reciprocal
// v: two multiplications and at most two corrections instead of a division.
// Gives the quotient, sets the remainder.
[[gnu::always_inline]] inline std::uint64_t DivideTwoByOne(std::uint64_t high, std::uint64_t d,
                                                           std::uint64_t v,
                                                           std::uint64_t& remainder) {
    const u128 estimate = u128{v} * high + (u128{high} << 64);
    auto quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
    std::uint64_t r = 0 - quotient * d;
    if (r > static_cast<std::uint64_t>(estimate)) {
        --quotient;
        r += d;
    }
    if (r >= d) {
        ++quotient;
        r -= d;
    }
    remainder = r;
    return quotient;
}

// n / d for two significands with their top bits set, in the form
// RoundAndPack takes: the quotient's first 64 bits at bits 127 to 64, the
// next at bit 63, bit 0 for any rest; and whether n < d, where the quotient
// (in (1/2, 2)) starts one place below the units. `reciprocal` is d's
// (ReciprocalOf), or 0 for an ordinary division.
//   (2^63, 2^63, r) -> {2^127, false}   (2^63, 3 * 2^62, r) -> {0xAAAA...AAAA * 2^64 | 2^63 | 1,
//   true}
struct SignificandQuotient {
    u128 bits;
    bool belowOne;
};
[[gnu::always_inline]] inline SignificandQuotient DivideSignificands(std::uint64_t n,
                                                                     std::uint64_t d,
                                                                     std::uint64_t reciprocal) {
    // At least one: the quotient is 1 and 64 more bits (n - d) * 2^64 / d,
    // of which the last is the round bit. Below one: n * 2^64 / d has 64
    // bits with the top one set.
    const bool belowOne = n < d;
    const std::uint64_t high = belowOne ? n : n - d;
    std::uint64_t remainder, bits;
    if (reciprocal != 0) {
        bits = DivideTwoByOne(high, d, reciprocal, remainder);
    } else {
        const u128 dividend = u128{high} << 64;
        bits = static_cast<std::uint64_t>(dividend / d);
        remainder = static_cast<std::uint64_t>(dividend - u128{bits} * d);
    }
    if (belowOne) {
        // 2 * remainder against d, for the round bit and the rest.
        const bool half = remainder >= d - remainder;
        const bool beyond = remainder != 0 && remainder != d - remainder;
        return {u128{bits} << 64 | u128{half} << 63 | u128{beyond}, true};
    }
    const u128 quotient = u128{1} << 127 | u128{bits} << 63;
    return {quotient | u128{remainder != 0}, false};
}

// x * y and x / y for finite non-zero values x = xSignificand * 2^(xExponent -
// 63) and y likewise, their significands' top bits set: the exact result
// rounded once. The division takes y's reciprocal (ReciprocalOf), or 0.
//   (0, 2^63, 1, 2^63) -> 2: {0x4000, 2^63, 0}
//   (0, 2^63, 1, 3 * 2^62, r) -> 1/3: {0x3FFD, 0xAAAAAAAAAAAAAAAB, inexact}
[[gnu::always_inline]] inline Rounded RoundedProduct(int xExponent, std::uint64_t xSignificand,
                                                     int yExponent, std::uint64_t ySignificand) {
    // A 127- or 128-bit product; its bit 127 weighs 2^(xExponent + yExponent + 1).
    return RoundToExtended(xExponent + yExponent + 1, u128{xSignificand} * ySignificand, false);
}

[[gnu::always_inline]] inline Rounded RoundedQuotient(int xExponent, std::uint64_t xSignificand,
                                                      int yExponent, std::uint64_t ySignificand,
                                                      std::uint64_t reciprocal) {
    const SignificandQuotient q = DivideSignificands(xSignificand, ySignificand, reciprocal);
    return RoundAndPack(xExponent - yExponent - (q.belowOne ? 1 : 0), q.bits, false,
                        kExtendedFormat);
}

// d's wide reciprocal for RoundedQuotientByWideReciprocal: ceil(2^191 / d),
// which lies between 2^127 and 2^128 for d between 2^63 and 2^64 (2^63
// itself excluded).
//   3 * 2^62 -> ceil(2^129 / 3) = 0xAAAA...AAAB (128 bits)
constexpr u128 WideReciprocalOf(std::uint64_t d) {
    // Long division of 2^191 by d, 64 bits at a time.
    const u128 high = (u128{1} << 127) / d;
    const u128 rest = ((u128{1} << 127) % d) << 64;
    const u128 low = rest / d;
    return (high << 64 | low) + (rest % d != 0 ? 1 : 0);
}

// x / y as RoundedQuotient gives it, for a y used again and again, by two
// multiplications with y's wide reciprocal M instead of a division; false
// where this cannot tell, and RoundedQuotient must decide.
//
// Why: with n = xSignificand and d = ySignificand, the exact quotient n / d
// is T / 2^191 for T = n * 2^191 / d, and P = n * M is T plus n times M's
// excess over 2^191 / d, which is below 1: so T <= P < T + 2^64. Rounded to
// 64 bits, a value between 2^190 and 2^192 changes only at multiples of
// 2^126 (its ties and its representable values all are). Where P mod 2^126
// is at least 2^64, no multiple lies in [T, P], so T and P round alike, with
// the same top bit; and P is an integer, rounded exactly from its own bits.
[[gnu::always_inline]] inline bool RoundedQuotientByWideReciprocal(int xExponent,
                                                                   std::uint64_t xSignificand,
                                                                   int yExponent,
                                                                   u128 wideReciprocal,
                                                                   Rounded& rounded) {
    const u128 low = u128{xSignificand} * static_cast<std::uint64_t>(wideReciprocal);
    const u128 high = u128{xSignificand} * static_cast<std::uint64_t>(wideReciprocal >> 64);
    const u128 top = high + (low >> 64);  // P / 2^64, cut; P < 2^192, so no carry is lost
    if ((static_cast<std::uint64_t>(top) << 2) == 0) {  // bits 64 to 125 of P
        return false;
    }
    // P / 2^64 * 2^(e - 127) = P / 2^191 * 2^(xExponent - yExponent), where
    // P / 2^64 has its top bit at 127 or at 126 (P >= 2^63 * 2^127).
    const bool shift = (top >> 127) == 0;
    rounded = RoundAndPack(xExponent - yExponent - shift, shift ? top << 1 : top,
                           static_cast<std::uint64_t>(low) != 0, kExtendedFormat);
    return true;
}

}  // namespace extended_rounding
