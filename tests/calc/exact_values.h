// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Extended values for the calc tests, decided in exact integer arithmetic
// and owing nothing to the code under test nor to a C library: the nearest
// extended value to a decimal text, the exact comparison with a power of
// ten, neighbours of a value; and how a failing test shows a value.

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "calc/extended.h"

// Unsigned integers of any size, as little-endian 32-bit limbs.
class BigNumber {
  public:
    explicit BigNumber(std::uint64_t value);

    static BigNumber PowerOfFive(int n);
    static BigNumber PowerOfTen(int n);

    void Multiply(std::uint32_t factor);
    void Multiply(const BigNumber& factor);
    void Add(std::uint32_t addend);
    void ShiftLeft(int bits);
    // *this - b, for b <= *this.
    void Subtract(const BigNumber& b);
    int BitLength() const;
    bool IsZero() const;

    // -1, 0 or 1 as a is below, equal to or above b.
    friend int Compare(const BigNumber& a, const BigNumber& b);

  private:
    void Trim();
    std::vector<std::uint32_t> limbs_;
};

// The extended value nearest to numerator / denominator (denominator not
// zero), ties to even; beyond the range an infinity, below it a subnormal
// or zero.
Extended NearestToRatio(bool negative, BigNumber numerator, BigNumber denominator);

// The extended value nearest to a decimal text "[-]digits[.digits][e[-]digits]",
// ties to even; beyond the range an infinity, below it a subnormal or zero.
//   "0.1" -> 0xCCCCCCCCCCCCCCCD * 2^-67   "-0" -> -0   "1e5000" -> infinity
Extended Nearest(std::string_view decimal);

// -1, 0 or 1 as the positive finite x is below, equal to or above 10^j,
// where `powerOfFive` is 5^|j|.
//   (1000, 3) -> 0   (Nearest("0.1"), -1) -> 1 (0.1 rounds up in 64 bits)
int CompareWithPowerOfTen(Extended x, int j, const BigNumber& powerOfFive);
int CompareWithPowerOfTen(Extended x, int j);

// The neighbours of a positive finite value.
Extended NextAbove(Extended x);
Extended NextBelow(Extended x);

// The same ten bytes: sign, exponent and significand.
bool SameBits(Extended a, Extended b);

// How GoogleTest prints an Extended: its fields.
//   1 -> "+3fff:8000000000000000"
void PrintTo(Extended x, std::ostream* out);
