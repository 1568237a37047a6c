// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended arithmetic against the x87 unit it stands in for.
#include "calc/soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "calc/power_of_ten.h"

namespace {

// The ten bytes that carry an extended value.
bool SameBits(long double a, long double b) {
    // A long double takes more than ten bytes in memory, and the padding may differ between equal
    // values. Comparing bytes also tells -0 from +0, which == does not.
    return std::memcmp(&a, &b, 10) == 0;
}

// Source of test operands, weighted towards the places where rounding and range handling differ.
// Each test passes its own fixed seed, so a rerun of the same build meets the same values.
class Values {
  public:
    explicit Values(unsigned seed) : random_(seed) {}

    // Normal values of every exponent, subnormal values, and values near
    // both ends of the range.
    long double Next() {
        // The top bit is set because a normal extended value carries its leading 1 explicitly.
        const std::uint64_t significand = random_() | (std::uint64_t{1} << 63);
        switch (random_() % 4) {
            case 0:  // anywhere
                // Covers -16382 to 16383, the exponents of all normal extended values.
                return Make(significand, static_cast<int>(random_() % 32766) - 16382);
            case 1:  // near the bottom, including subnormal
                // At the lowest exponent a shift of 1 to 63 clears the leading bit and makes the
                // value subnormal; a shift of 0 leaves it normal.
                return random_() % 2 ? Make(significand >> (random_() % 64), kMinNormalExponent)
                                     : Make(significand,
                                            kMinNormalExponent + static_cast<int>(random_() % 200));
            case 2:  // near the top
                return Make(significand, kMaxExponent - static_cast<int>(random_() % 200));
            default:  // ordinary magnitudes, short significands (exact products, ties)
                // Clears 0 to 63 low bits, so the leading bit survives. With 60 cleared, four
                // significant bits remain, and products of such values often need no rounding or
                // fall exactly halfway.
                return Make(significand & ~((std::uint64_t{1} << (random_() % 64)) - 1),
                            static_cast<int>(random_() % 200) - 100);
        }
    }

    std::mt19937_64& Random() { return random_; }

  private:
    static long double Make(std::uint64_t significand, int exponent) {
        return SoftToLongDouble({significand, exponent});
    }
    std::mt19937_64 random_;
};

TEST(SoftExtendedTest, ConversionRoundTrips) {
    Values values(1);
    for (int i = 0; i < 100000; ++i) {
        const long double x = values.Next();
        ASSERT_TRUE(SameBits(SoftToLongDouble(SoftFromLongDouble(x)), x)) << x;
    }
    EXPECT_EQ(SoftToLongDouble(SoftFromInteger(0)), 0.0L);
    // The largest 64-bit integer fills the whole significand, so it has to convert without
    // rounding.
    EXPECT_EQ(SoftToLongDouble(SoftFromInteger(UINT64_MAX)), 18446744073709551615.0L);
}

TEST(SoftExtendedTest, MultiplyAndDivideMatchTheX87) {
    Values values(2);
    for (int i = 0; i < 2'000'000; ++i) {
        const long double x = values.Next(), y = values.Next();
        // The soft operations overwrite their first operand with the result, so product and
        // quotient each start from their own copy of x.
        SoftExtended product = SoftFromLongDouble(x), quotient = SoftFromLongDouble(x);
        const long double x87Product = x * y, x87Quotient = x / y;
        const bool productFits = SoftMultiply(product, SoftFromLongDouble(y));
        const bool quotientFits = SoftDivide(quotient, SoftFromLongDouble(y));
        // A false return has to coincide with an infinite x87 result. The soft value is compared
        // only when the operation reports that it fits.
        ASSERT_EQ(productFits, !std::isinf(x87Product)) << x << " * " << y;
        ASSERT_EQ(quotientFits, !std::isinf(x87Quotient)) << x << " / " << y;
        if (productFits) {
            ASSERT_TRUE(SameBits(SoftToLongDouble(product), x87Product)) << x << " * " << y;
        }
        if (quotientFits) {
            ASSERT_TRUE(SameBits(SoftToLongDouble(quotient), x87Quotient)) << x << " / " << y;
        }
        const SoftExtended divisor = SoftFromLongDouble(y);
        if ((divisor.significand >> 63) != 0) {  // the reciprocal is made for normal divisors
            SoftExtended viaReciprocal = SoftFromLongDouble(x);
            // The same division by way of a precomputed divisor has to agree with the x87 in both
            // the range answer and the bits.
            ASSERT_EQ(SoftDivide(viaReciprocal, divisor, MakeSoftDivisor(divisor.significand)),
                      quotientFits);
            if (quotientFits) {
                ASSERT_TRUE(SameBits(SoftToLongDouble(viaReciprocal), x87Quotient))
                    << x << " / " << y;
            }
        }
    }
}

TEST(SoftExtendedTest, MultiplyByTenAndAddMatchesTheX87) {
    Values values(3);
    for (int i = 0; i < 1'000'000; ++i) {
        // From where the integer accumulator hands over, 2^60, upwards.
        long double x = std::fabs(values.Next());
        if (x < 0x1p60L) {
            // Changes only the exponent and moves x into [2^60, 2^61): 1.5 becomes 1.5 * 2^60,
            // with its significand bits kept.
            x = std::ldexp(x, 60 - std::ilogb(x));
        }
        const unsigned digit = values.Random()() % 10;
        SoftExtended soft = SoftFromLongDouble(x);
        // Rounds twice, once after the product and once after the sum, and the soft version has to
        // land on the same bits.
        const long double x87 = x * 10 + digit;
        const bool fits = SoftMultiplyByTenAndAdd(soft, digit);
        ASSERT_EQ(fits, !std::isinf(x87)) << x << " " << digit;
        if (fits) {
            ASSERT_TRUE(SameBits(SoftToLongDouble(soft), x87)) << x << " " << digit;
        }
    }
}

TEST(SoftExtendedTest, ScalingMatchesTheX87) {
    Values values(4);
    for (int i = 0; i < 1'000'000; ++i) {
        const long double x = std::fabs(values.Next());
        // Ranges from -5119 to 5119, so both overflow and results that sink below the normal range
        // come up.
        const long long scale = static_cast<long long>(values.Random()() % 10239) - 5119;
        SoftExtended soft = SoftFromLongDouble(x);
        // The reference is the long double scaling, so the soft one has to repeat its result to
        // the last bit, not merely come close to the exact value.
        const long double x87 = ScaleByPowerOfTen(x, scale);
        const bool fits = SoftScaleByPowerOfTen(soft, scale);
        ASSERT_EQ(fits, !std::isinf(x87)) << x << "e" << scale;
        if (fits) {
            ASSERT_TRUE(SameBits(SoftToLongDouble(soft), x87)) << x << "e" << scale;
        }
    }
}

}  // namespace

namespace {

TEST(SoftExtendedTest, DivisionByPowersOfTenMatchesTheX87) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 2'000'000; ++i) {
        // The random shift spreads the numbers over all bit lengths; without it nearly all would
        // have close to 64 bits.
        const std::uint64_t digits = random() >> (random() % 64);
        // Goes up to 27, the last power of ten that a 64-bit significand holds exactly: 5^27 is
        // about 7.5e18, while 5^28 exceeds 2^64.
        const int places = static_cast<int>(random() % 28);
        const long double x87 = static_cast<long double>(digits) / kPowerOfTen[places];
        ASSERT_TRUE(SameBits(SoftDivideByPowerOfTen(digits, places), x87))
            << digits << "e-" << places;
    }
    EXPECT_EQ(SoftDivideByPowerOfTen(25, 1), 2.5L);
    // One tenth has no exact binary form, so this holds only if the quotient is rounded to
    // nearest, as the literal is.
    EXPECT_EQ(SoftDivideByPowerOfTen(1, 1), 0.1L);
    EXPECT_EQ(SoftDivideByPowerOfTen(0, 5), 0.0L);
    EXPECT_EQ(SoftDivideByPowerOfTen(UINT64_MAX, 0), 18446744073709551615.0L);
}

}  // namespace
