// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/extended.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Category = Extended::Category;

// The categories as the x87's manual draws them, one pattern on each side of
// every border between two of them.
TEST(ExtendedTest, ClassifiesEveryPatternAsTheX87Does) {
    // Bit 63 is the integer bit, which the extended format stores explicitly. With a nonzero
    // biased exponent, a pattern lacking it is expected to be unsupported.
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    const struct {
        const char* name;
        std::uint16_t biased;
        // Bit 62 separates the two NaN kinds: (kTop | kTop >> 1) - 1 is 0xBFFFFFFFFFFFFFFF, the
        // last pattern with it clear, and adding one gives the default quiet NaN.
        std::uint64_t significand;
        Category category;
    } cases[] = {
        {"zero", 0, 0, Category::kZero},
        {"smallest subnormal", 0, 1, Category::kSubnormal},
        {"largest subnormal", 0, kTop - 1, Category::kSubnormal},
        {"pseudo-denormal", 0, kTop, Category::kSubnormal},
        {"smallest normal", 1, kTop, Category::kNormal},
        {"unnormal at the bottom", 1, kTop - 1, Category::kUnsupported},
        {"one", 0x3FFF, kTop, Category::kNormal},
        {"unnormal", 0x3FFF, kTop >> 1, Category::kUnsupported},
        {"unnormal zero", 0x4000, 0, Category::kUnsupported},
        {"largest finite", 0x7FFE, ~std::uint64_t{0}, Category::kNormal},
        {"unnormal at the top", 0x7FFE, kTop - 1, Category::kUnsupported},
        {"infinity", 0x7FFF, kTop, Category::kInfinity},
        {"pseudo-infinity", 0x7FFF, 0, Category::kUnsupported},
        {"smallest signalling NaN", 0x7FFF, kTop | 1, Category::kSignallingNaN},
        {"largest signalling NaN", 0x7FFF, (kTop | kTop >> 1) - 1, Category::kSignallingNaN},
        {"default quiet NaN", 0x7FFF, kTop | kTop >> 1, Category::kQuietNaN},
        {"quiet NaN with a payload", 0x7FFF, ~std::uint64_t{0}, Category::kQuietNaN},
        {"pseudo-NaN", 0x7FFF, kTop >> 1, Category::kUnsupported},
    };
    for (const auto& c : cases) {
        // The sign must not influence the category, so both signs share one expected value.
        for (const bool negative : {false, true}) {
            SCOPED_TRACE(std::string(negative ? "-" : "+") + c.name);
            const Extended x = Extended::FromFields(negative, c.biased, c.significand);
            EXPECT_EQ(x.Classify(), c.category);
            // The predicates ask the same classification.
            EXPECT_EQ(x.IsZero(), c.category == Category::kZero);
            // This holds for the pseudo-denormal too: biased exponent 0 decides, although its
            // integer bit is set and its value equals the smallest normal.
            EXPECT_EQ(x.IsSubnormal(), c.category == Category::kSubnormal);
            EXPECT_EQ(x.IsInfinite(), c.category == Category::kInfinity);
            // Finite is not the opposite of infinite: NaNs and unsupported patterns must answer
            // false to both. For example, 0x3FFF with kTop >> 1 is expected to fail all four
            // predicates.
            EXPECT_EQ(x.IsFinite(), c.category == Category::kZero ||
                                        c.category == Category::kSubnormal ||
                                        c.category == Category::kNormal);
        }
    }
}

}  // namespace
