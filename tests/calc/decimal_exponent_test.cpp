// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/decimal_exponent.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "calc/power_of_ten.h"

namespace {

// glibc's strtold is correctly rounded in the current rounding mode, so it
// gives the exact neighbours of each power of ten.
long double ReadPowerOfTen(int exponent, int roundingMode) {
    std::fesetround(roundingMode);
    const long double value = std::strtold(("1e" + std::to_string(exponent)).c_str(), nullptr);
    std::fesetround(FE_TONEAREST);
    return value;
}

TEST(PowerOfTenTableTest, EachEntryIsTheNearestExtendedValue) {
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(kPowerOfTen[i], ReadPowerOfTen(i, FE_TONEAREST)) << "10^" << i;
    }
    for (int k = 1; k < 16; ++k) {
        EXPECT_EQ(kPowerOfTen32[k], ReadPowerOfTen(32 * k, FE_TONEAREST)) << "10^" << 32 * k;
    }
    for (int j = 1; j < 10; ++j) {
        EXPECT_EQ(kPowerOfTen512[j], ReadPowerOfTen(512 * j, FE_TONEAREST)) << "10^" << 512 * j;
    }
}

TEST(ScaleByPowerOfTenTest, UsesUpToThreeConstantsInOrder) {
    // 10^0 .. 10^27 are exact, so small scales are a single rounding.
    EXPECT_EQ(ScaleByPowerOfTen(25, -3), 0.025L);
    EXPECT_EQ(ScaleByPowerOfTen(3, 27), 3e27L);
    // 10^545 = 10^1 * 10^32 * 10^512, multiplied in that order.
    EXPECT_EQ(ScaleByPowerOfTen(1, 545),
              (1.0L * kPowerOfTen[1]) * kPowerOfTen32[1] * kPowerOfTen512[1]);
    EXPECT_EQ(ScaleByPowerOfTen(7, -545),
              ((7.0L / kPowerOfTen[1]) / kPowerOfTen32[1]) / kPowerOfTen512[1]);
    // k = (M div 32) mod 16 skips the 32-step constant for M = 512.
    EXPECT_EQ(ScaleByPowerOfTen(1, 512), kPowerOfTen512[1]);
    EXPECT_EQ(ScaleByPowerOfTen(5, 0), 5);
    EXPECT_EQ(ScaleByPowerOfTen(5, -5119),
              ((5.0L / kPowerOfTen[31]) / kPowerOfTen32[15]) / kPowerOfTen512[9]);
    EXPECT_EQ(ScaleByPowerOfTen(5, -5120), 0);
    EXPECT_EQ(ScaleByPowerOfTen(5, -1000000), 0);
}

// Around every power of ten of the extended range: the smallest extended value
// at or above 10^j has exponent j + 1, the one just below it j.
TEST(DecimalExponentTest, ExactAtEveryPowerOfTen) {
    for (int j = -4931; j <= 4932; ++j) {
        const long double atOrAbove = ReadPowerOfTen(j, FE_UPWARD);
        const long double below = std::nextafter(atOrAbove, 0.0L);
        ASSERT_EQ(DecimalExponent(atOrAbove), j + 1) << "10^" << j;
        ASSERT_EQ(DecimalExponent(below), j) << "just below 10^" << j;
    }
}

// Within each binary exponent the decimal exponent changes at most once; the
// bracket taken from the binary exponent must hold at both ends of every one.
TEST(DecimalExponentTest, EveryBinaryExponent) {
    for (int b = -16381; b <= 16384; ++b) {
        const long double low = std::ldexp(1.0L, b - 1);
        const long double high = std::nextafter(std::ldexp(1.0L, b), 0.0L);
        ASSERT_EQ(DecimalExponent(low), static_cast<int>(std::floor(std::log10(low))) + 1)
            << "2^" << b - 1;
        ASSERT_EQ(DecimalExponent(high), static_cast<int>(std::floor(std::log10(high))) + 1)
            << "2^" << b;
    }
}

}  // namespace
