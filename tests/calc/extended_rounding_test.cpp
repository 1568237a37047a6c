// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/extended_rounding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "calc/power_of_ten.h"
#include "exact_values.h"

namespace {

using namespace extended_rounding;

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

Extended Packed(const Rounded& r) {
    return Extended::FromFields(false, r.biasedExponent, r.significand);
}

// (4 * significand + sticky) * 2^(exponent - 129), rounded in big integers.
Extended NearestTo(int exponent, u128 significand, bool sticky) {
    BigNumber n(static_cast<std::uint64_t>(significand >> 64));
    n.ShiftLeft(32);
    n.Add(static_cast<std::uint32_t>(significand >> 32));
    n.ShiftLeft(32);
    n.Add(static_cast<std::uint32_t>(significand));
    n.ShiftLeft(2);
    n.Add(sticky ? 1 : 0);
    BigNumber d(1);
    if (exponent >= 129) {
        n.ShiftLeft(exponent - 129);
    } else {
        d.ShiftLeft(129 - exponent);
    }
    return NearestToRatio(false, n, d);
}

// The one rounding on the borders that decide it: the value against big
// integers, the flags as the x87 raises them (underflow only for a result
// that is tiny after rounding, and inexact).
TEST(RoundAndPackTest, RoundsToNearestEvenWithTheX87Flags) {
    const struct {
        const char* name;
        int exponent;  // of bit 127
        u128 significand;
        bool sticky;
        unsigned flags;
    } cases[] = {
        {"exact", 0, u128{kTop} << 64, false, 0},
        {"tie, to even below", 0, u128{kTop} << 64 | kTop, false, kInexact},
        {"tie, to even above", 0, u128{kTop | 1} << 64 | kTop, false, kInexact},
        {"just above a tie", 0, u128{kTop} << 64 | kTop, true, kInexact},
        {"up into the next power of two", 5, ~u128{0}, false, kInexact},
        {"the largest finite value", 16383, ~u128{0} << 64, false, 0},
        {"beyond the range", 16384, u128{kTop} << 64, false, kOverflow | kInexact},
        {"rounded up beyond the range", 16383, ~u128{0}, false, kOverflow | kInexact},
        {"subnormal, exact", -16400, u128{kTop} << 64, false, 0},
        {"subnormal, inexact", -16400, u128{kTop} << 64 | 1, false, kInexact | kUnderflow},
        {"tiny, rounded up to the smallest normal", -16383, ~u128{0}, false, kInexact},
        {"tiny, staying tiny", -16383, ~u128{0} << 66 | kTop, false, kInexact | kUnderflow},
        {"far below: zero", -17000, u128{kTop} << 64, false, kInexact | kUnderflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rounded r = RoundAndPack(c.exponent, c.significand, c.sticky, kExtendedFormat);
        EXPECT_PRED2(SameBits, Packed(r), NearestTo(c.exponent, c.significand, c.sticky));
        EXPECT_EQ(r.flags, c.flags);
    }
}

// The division by a wide reciprocal answers as the division itself, or not
// at all: random dividends by every table constant and by two significands
// at the ends. It cannot tell an exact quotient (common by divisors of few
// bits, such as 10 = 5 * 2^1) from one just above a rounding border, and
// must not answer there; an inexact one lies that near a border only a few
// times in 2^62.
TEST(RoundedQuotientByWideReciprocalTest, AnswersAsTheDivisionOrNotAtAll) {
    std::vector<std::uint64_t> divisors = {0xC000000000000000, ~std::uint64_t{0}};
    for (int i = 1; i < 32; ++i) {
        divisors.push_back(kPowerOfTen[i].Significand());
    }
    for (int k = 1; k < 16; ++k) {
        divisors.push_back(kPowerOfTen32[k].Significand());
    }
    for (int j = 1; j < 10; ++j) {
        divisors.push_back(kPowerOfTen512[j].Significand());
    }
    std::mt19937_64 random(31);
    int exactQuotients = 0, undecidedInexact = 0;
    for (const std::uint64_t d : divisors) {
        const u128 wide = WideReciprocalOf(d);
        std::vector<std::uint64_t> dividends = {d, kTop, ~std::uint64_t{0}};
        for (int i = 0; i < 20000; ++i) {
            dividends.push_back(random() | kTop);
        }
        for (const std::uint64_t n : dividends) {
            SCOPED_TRACE(testing::Message() << std::hex << n << " / " << d);
            const Rounded expected = RoundedQuotient(0, n, 0, d, ReciprocalOf(d));
            const bool exact = (expected.flags & kInexact) == 0;
            exactQuotients += exact ? 1 : 0;
            Rounded actual{};
            if (!RoundedQuotientByWideReciprocal(0, n, 0, wide, actual)) {
                undecidedInexact += exact ? 0 : 1;
                continue;
            }
            ASSERT_FALSE(exact);
            ASSERT_PRED2(SameBits, Packed(actual), Packed(expected));
            ASSERT_EQ(actual.flags, expected.flags);
        }
    }
    EXPECT_GT(exactQuotients, 1000);  // the fixture reaches the case
    EXPECT_LE(undecidedInexact, 2);
}

}  // namespace
