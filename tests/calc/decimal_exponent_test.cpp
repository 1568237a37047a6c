// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/decimal_exponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/power_of_ten.h"

namespace {

// The C library's strtold is correctly rounded to nearest, on glibc and on
// MinGW-w64 alike (other rounding modes it does not honour everywhere).
long double ReadPowerOfTen(int exponent) {
    return std::strtold(("1e" + std::to_string(exponent)).c_str(), nullptr);
}

// Unsigned integers of any size, as little-endian 32-bit limbs: just enough
// to compare an extended value with a power of ten exactly.
class BigNumber {
  public:
    explicit BigNumber(std::uint64_t value)
        : limbs_{std::uint32_t(value), std::uint32_t(value >> 32)} {}

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            carry += std::uint64_t(limb) * factor;
            limb = std::uint32_t(carry);
            carry >>= 32;
        }
        if (carry != 0) {
            limbs_.push_back(std::uint32_t(carry));
        }
    }
    void Multiply(std::uint64_t factor) {
        BigNumber low = *this;
        low.Multiply(std::uint32_t(factor));
        Multiply(std::uint32_t(factor >> 32));
        ShiftLeft(32);
        Add(low);
    }
    void Add(const BigNumber& other) {
        limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            carry += limbs_[i];
            if (i < other.limbs_.size()) {
                carry += other.limbs_[i];
            }
            limbs_[i] = std::uint32_t(carry);
            carry >>= 32;
        }
    }
    void ShiftLeft(int bits) {
        limbs_.insert(limbs_.begin(), std::size_t(bits / 32), 0);
        if (bits % 32 != 0) {
            limbs_.push_back(0);
            for (std::size_t i = limbs_.size() - 1; i > 0; --i) {
                limbs_[i] = (limbs_[i] << (bits % 32)) | (limbs_[i - 1] >> (32 - bits % 32));
            }
            limbs_[0] <<= bits % 32;
        }
    }
    // -1, 0 or 1 as a is below, equal to or above b.
    friend int Compare(BigNumber a, BigNumber b) {
        a.Trim();
        b.Trim();
        if (a.limbs_.size() != b.limbs_.size()) {
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        }
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }

  private:
    void Trim() {
        while (limbs_.size() > 1 && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }
    std::vector<std::uint32_t> limbs_;
};

// -1, 0 or 1 as the positive `x` is below, equal to or above 10^j, where
// `powerOfFive` is 5^|j|: exact integer arithmetic, so the reference owes
// nothing to the C library's rounding.
//   x = 1000, j = 3 -> 0   x = nextafter(0.1, 1), j = -1 -> 1
int CompareWithPowerOfTen(long double x, int j, const BigNumber& powerOfFive) {
    int e = 0;
    const auto significand = std::uint64_t(std::ldexp(std::frexp(x, &e), 64));
    e -= 64;  // x = significand * 2^e
    // Both sides times 2^-min(e, j) and, for j < 0, times 5^-j: integers.
    BigNumber left(significand);
    BigNumber right = powerOfFive;
    if (j < 0) {
        left = powerOfFive;
        left.Multiply(significand);
        right = BigNumber(1);
    }
    const int shift = e - j;
    if (shift >= 0) {
        left.ShiftLeft(shift);
    } else {
        right.ShiftLeft(-shift);
    }
    return Compare(left, right);
}

TEST(PowerOfTenTableTest, EachEntryIsTheNearestExtendedValue) {
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(kPowerOfTen[i], ReadPowerOfTen(i)) << "10^" << i;
    }
    for (int k = 1; k < 16; ++k) {
        EXPECT_EQ(kPowerOfTen32[k], ReadPowerOfTen(32 * k)) << "10^" << 32 * k;
    }
    for (int j = 1; j < 10; ++j) {
        EXPECT_EQ(kPowerOfTen512[j], ReadPowerOfTen(512 * j)) << "10^" << 512 * j;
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

// The smallest extended value at or above 10^j, found from the nearest one
// by exact comparison.
long double AtOrAbovePowerOfTen(int j, const BigNumber& powerOfFive) {
    long double x = ReadPowerOfTen(j);
    while (CompareWithPowerOfTen(x, j, powerOfFive) < 0) {
        x = std::nextafter(x, HUGE_VALL);
    }
    while (CompareWithPowerOfTen(std::nextafter(x, 0.0L), j, powerOfFive) >= 0) {
        x = std::nextafter(x, 0.0L);
    }
    return x;
}

TEST(CompareWithPowerOfTenTest, IsExact) {
    BigNumber five(5);
    EXPECT_EQ(CompareWithPowerOfTen(10.0L, 1, five), 0);
    EXPECT_EQ(CompareWithPowerOfTen(std::nextafter(10.0L, 0.0L), 1, five), -1);
    EXPECT_EQ(CompareWithPowerOfTen(0.1L, -1, five), 1);  // 0.1 rounds up in 64 bits
    EXPECT_EQ(CompareWithPowerOfTen(std::nextafter(0.1L, 0.0L), -1, five), -1);
    EXPECT_EQ(CompareWithPowerOfTen(0.5L, -1, five), 1);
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
            const long double atOrAbove = AtOrAbovePowerOfTen(j, powerOfFive);
            const long double below = std::nextafter(atOrAbove, 0.0L);
            ASSERT_EQ(DecimalExponent(atOrAbove), j + 1) << "10^" << j;
            ASSERT_EQ(DecimalExponent(below), j) << "just below 10^" << j;
        }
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
