// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The x87's extended multiplication and division, rounded to nearest with
// ties to even, reproduced bit for bit in integer arithmetic. Reading a
// number scales with these instead of the x87 unit because every inexact x87
// step on a cleared flag costs a microcode assist, and the reading must leave
// the caller's flags as it found them.

#include <bit>
#include <cstdint>

// A non-negative extended value: significand * 2^(exponent - 63). Normal
// values have the top bit of the significand set; subnormal ones have
// exponent -16382 and the top bit clear; zero has significand 0.
struct SoftExtended {
    std::uint64_t significand = 0;
    int exponent = 0;
};

constexpr int kMinNormalExponent = -16382;
constexpr int kMaxExponent = 16383;

SoftExtended SoftFromInteger(std::uint64_t value);
SoftExtended SoftFromLongDouble(long double value);  // value >= 0, finite
long double SoftToLongDouble(SoftExtended value);

// a * b, a / b (b non-zero), a * 10 + digit: each step rounded once, as the
// x87 with all exceptions masked; below the normal range the result is
// rounded to a subnormal value or zero. False when the result overflows the
// extended range (the x87 would give infinity).
bool SoftMultiply(SoftExtended& a, SoftExtended b);
bool SoftDivide(SoftExtended& a, SoftExtended b);
bool SoftMultiplyByTenAndAdd(SoftExtended& a, unsigned digit);

// A divisor's reciprocal, v = floor((2^128 - 1) / d) - 2^64 for the
// normalized significand d, which turns division by it into two
// multiplications.
struct SoftDivisor {
    std::uint64_t d = 0;  // top bit set
    std::uint64_t v = 0;
    int shift = 0;  // d = significand << shift
};

constexpr SoftDivisor MakeSoftDivisor(std::uint64_t significand) {
    SoftDivisor divisor;
    divisor.shift = std::countl_zero(significand);
    divisor.d = significand << divisor.shift;
    divisor.v = static_cast<std::uint64_t>(~static_cast<unsigned __int128>(0) / divisor.d -
                                           (static_cast<unsigned __int128>(1) << 64));
    return divisor;
}

// a / b with b's reciprocal made beforehand; the same result as SoftDivide.
bool SoftDivide(SoftExtended& a, const SoftExtended& b, const SoftDivisor& reciprocal);

// The largest k for which 10^k is exact in the extended format.
constexpr int kMaxExactScale = 27;

// digits / 10^places for places <= 27, rounded once: the same value as one
// x87 division by the exact constant 10^places.
//   SoftDivideByPowerOfTen(25, 1) -> 2.5   SoftDivideByPowerOfTen(1, 1) -> 0.1L
long double SoftDivideByPowerOfTen(std::uint64_t digits, int places);
