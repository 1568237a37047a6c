// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/decimal_exponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/power_of_ten.h"
#include "exact_values.h"

namespace {

TEST(PowerOfTenTableTest, EachEntryIsTheNearestExtendedValue) {
    const auto power = [](int n) { return Nearest("1e" + std::to_string(n)); };
    for (int i = 0; i < 32; ++i) {
        EXPECT_PRED2(SameBits, kPowerOfTen[i], power(i)) << "10^" << i;
    }
    for (int k = 1; k < 16; ++k) {
        EXPECT_PRED2(SameBits, kPowerOfTen32[k], power(32 * k)) << "10^" << 32 * k;
    }
    for (int j = 1; j < 10; ++j) {
        EXPECT_PRED2(SameBits, kPowerOfTen512[j], power(512 * j)) << "10^" << 512 * j;
    }
}

TEST(ScaleByPowerOfTenTest, UsesUpToThreeConstantsInOrder) {
    const ExtendedEnvironment environment;
    const auto integer = [](int n) { return Extended::FromInteger(n); };
    // 10^0 .. 10^27 are exact, so small scales are a single rounding.
    EXPECT_PRED2(SameBits, ScaleByPowerOfTen(integer(25), -3), Nearest("0.025"));
    EXPECT_PRED2(SameBits, ScaleByPowerOfTen(integer(3), 27), Nearest("3e27"));
    // 10^545 = 10^1 * 10^32 * 10^512, multiplied in that order.
    EXPECT_PRED2(SameBits, ScaleByPowerOfTen(integer(1), 545),
                 (integer(1) * kPowerOfTen[1]) * kPowerOfTen32[1] * kPowerOfTen512[1]);
    EXPECT_PRED2(SameBits, ScaleByPowerOfTen(integer(7), -545),
                 ((integer(7) / kPowerOfTen[1]) / kPowerOfTen32[1]) / kPowerOfTen512[1]);
    // k = (M div 32) mod 16 skips the 32-step constant for M = 512.
    EXPECT_PRED2(SameBits, ScaleByPowerOfTen(integer(1), 512), kPowerOfTen512[1]);
    EXPECT_PRED2(SameBits, ScaleByPowerOfTen(integer(5), 0), integer(5));
    EXPECT_PRED2(SameBits, ScaleByPowerOfTen(integer(5), -5119),
                 ((integer(5) / kPowerOfTen[31]) / kPowerOfTen32[15]) / kPowerOfTen512[9]);
    EXPECT_PRED2(SameBits, ScaleByPowerOfTen(integer(5), -5120), Extended());
    EXPECT_PRED2(SameBits, ScaleByPowerOfTen(integer(5), -1000000), Extended());
}

// The smallest extended value at or above 10^j, found from the nearest one
// by exact comparison.
Extended AtOrAbovePowerOfTen(int j, const BigNumber& powerOfFive) {
    Extended x = NearestToRatio(false, j >= 0 ? BigNumber::PowerOfTen(j) : BigNumber(1),
                                j >= 0 ? BigNumber(1) : BigNumber::PowerOfTen(-j));
    while (CompareWithPowerOfTen(x, j, powerOfFive) < 0) {
        x = NextAbove(x);
    }
    while (CompareWithPowerOfTen(NextBelow(x), j, powerOfFive) >= 0) {
        x = NextBelow(x);
    }
    return x;
}

TEST(CompareWithPowerOfTenTest, IsExact) {
    EXPECT_EQ(CompareWithPowerOfTen(Extended::FromInteger(10), 1), 0);
    EXPECT_EQ(CompareWithPowerOfTen(NextBelow(Extended::FromInteger(10)), 1), -1);
    EXPECT_EQ(CompareWithPowerOfTen(Nearest("0.1"), -1), 1);  // 0.1 rounds up in 64 bits
    EXPECT_EQ(CompareWithPowerOfTen(NextBelow(Nearest("0.1")), -1), -1);
    EXPECT_EQ(CompareWithPowerOfTen(Nearest("0.5"), -1), 1);
}

// Around every power of ten of the extended range: the smallest extended value
// at or above 10^j has exponent j + 1, the one just below it j.
TEST(DecimalExponentTest, ExactAtEveryPowerOfTen) {
    for (const int step : {1, -1}) {
        BigNumber powerOfFive(1);
        for (int j = 0; j <= 4932 && j >= -4931; j += step) {
            if (j != 0) {
                powerOfFive.Multiply(std::uint32_t(5));
            }
            const Extended atOrAbove = AtOrAbovePowerOfTen(j, powerOfFive);
            ASSERT_EQ(DecimalExponent(atOrAbove), j + 1) << "10^" << j;
            ASSERT_EQ(DecimalExponent(NextBelow(atOrAbove)), j) << "just below 10^" << j;
        }
    }
}

// Within each binary exponent the decimal exponent changes at most once; the
// bracket taken from the binary exponent must hold at both ends of every one.
// For x in [2^(b-1), 2^b) the ends have the exponents floor((b-1) log10 2) + 1
// and floor(b log10 2) + 1 (b != 0), computed here in doubles: no (b-1) log10 2
// in this range lies within 10^-9 of an integer, which the test checks too.
TEST(DecimalExponentTest, EveryBinaryExponent) {
    const double log10Of2 = std::log10(2.0);
    const auto exponentAbove = [log10Of2](int power) {  // of 2^power itself
        const double logarithm = power * log10Of2;
        EXPECT_TRUE(power == 0 || std::fabs(logarithm - std::round(logarithm)) > 1e-9) << power;
        return static_cast<int>(std::floor(logarithm)) + 1;
    };
    for (int b = -16381; b <= 16384; ++b) {
        const auto biased = static_cast<std::uint16_t>(b - 1 + Extended::kBias);
        const Extended low = Extended::FromFields(false, biased, Extended::kIntegerBit);
        const Extended high = Extended::FromFields(false, biased, ~std::uint64_t{0});
        ASSERT_EQ(DecimalExponent(low), exponentAbove(b - 1)) << "2^" << b - 1;
        ASSERT_EQ(DecimalExponent(high), b == 0 ? 0 : exponentAbove(b)) << "just below 2^" << b;
    }
}

}  // namespace
