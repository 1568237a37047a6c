// SPDX-License-Identifier: GPL-3.0-or-later
// The number reading's shortcuts against the whole sequence of roundings:
// texts of up to 19 digits, which the shortcuts take, and their neighbours
// on every border between the ways a text can go, read by ParseNumber and by
// the plain steps (the accumulator, then the scaling, each step rounded on
// the extended arithmetic), every bit and every failure compared. As many
// texts as GEOMETRIE_DIFFERENTIAL_COUNT says (ten million and more for a
// full run; CTest runs a smaller count).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/utf.h"
#include "exact_values.h"
#include "plain_steps.h"

namespace {

std::uint64_t TextCount() {
    const char* count = std::getenv("GEOMETRIE_DIFFERENTIAL_COUNT");
    return count != nullptr ? std::strtoull(count, nullptr, 10) : 100'000;
}

// Texts around the shortcuts' borders: how many digits (the accumulator is
// exact up to 19), which digits (exact products and quotients, ties, the
// largest values), where the separator goes, and the scale (10^0 to 10^27
// exact, one table constant up to 10^31, then two and three; the normal
// range's ends, where the shortcut gives way).
class ShortcutTexts {
  public:
    explicit ShortcutTexts(std::uint64_t seed) : random_(seed) {}

    std::u16string Next() {
        std::string digits = Digits();
        // Leading zeros count as digits but add nothing.
        if (Pick(8) == 0) {
            digits.insert(0, Pick(4), '0');
        }
        std::string text;
        if (Pick(16) == 0) {
            text += Pick(2) != 0 ? "-" : "+";
        }
        const int fractionDigits = Pick(3) == 0 ? 0 : Pick(static_cast<int>(digits.size()) + 1);
        text += digits.substr(0, digits.size() - fractionDigits);
        if (fractionDigits > 0 || Pick(16) == 0) {
            text += ',';
            text += digits.substr(digits.size() - fractionDigits);
        }
        if (Pick(4) != 0) {
            text += Pick(2) != 0 ? 'e' : 'E';
            text += std::to_string(Exponent() + fractionDigits);
        }
        if (Pick(32) == 0) {
            text = (Pick(2) != 0 ? " " + text : text + " ");
        }
        return FromUtf8(text);
    }

  private:
    int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    std::string Digits() {
        switch (Pick(6)) {
            case 0: {  // a multiple of 5^k: an exact quotient by 10^k
                std::uint64_t five = 1;
                for (int k = Pick(20); k > 0 && five < UINT64_MAX / 5; --k) {
                    five *= 5;
                }
                return std::to_string((random_() % (9'999'999'999'999'999'999ULL / five) + 1) *
                                      five);
            }
            case 1: {  // near 2^64 / 5^r: products that fit or just do not
                std::uint64_t five = 1;
                for (int r = Pick(28); r > 0; --r) {
                    five *= 5;
                }
                const std::uint64_t edge = UINT64_MAX / five;
                const std::uint64_t near = edge + static_cast<std::uint64_t>(Pick(11)) - 5;
                return std::to_string(near == 0 || near > 9'999'999'999'999'999'999ULL ? edge
                                                                                       : near);
            }
            case 2:  // the most digits the accumulator holds exactly, and one more
                return std::string(19 + Pick(2), '9');
            default: {  // 1 to 21 random digits
                std::string digits(1 + Pick(21), '0');
                for (char& d : digits) {
                    d = static_cast<char>('0' + Pick(10));
                }
                return digits;
            }
        }
    }

    // The scale the text asks for, before its fraction digits.
    int Exponent() {
        switch (Pick(6)) {
            case 0:
                return Pick(81) - 40;
            case 1:  // around the exact powers' end and one constant's
                return (Pick(2) != 0 ? 1 : -1) * (26 + Pick(8));
            case 2:  // around the 32- and 512-step constants
                return (Pick(2) != 0 ? 1 : -1) * (32 * Pick(160) + Pick(5) - 2);
            case 3:  // near the ends of the range: overflow, underflow
                return (Pick(2) != 0 ? 1 : -1) * (4900 + Pick(100));
            default:
                return Pick(9999) - 4999;
        }
    }

    std::mt19937_64 random_;
};

// NumberFormat's ','; the whole sequence reads the same separator.
constexpr NumberFormat kComma{u','};

TEST(ParseNumberDifferentialTest, ShortcutsMatchTheWholeSequence) {
    const std::uint64_t count = TextCount();
    ShortcutTexts texts(20260301);
    std::uint64_t failures = 0, read = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::u16string text = texts.Next();
        const std::optional<Extended> expected = PlainParse(text, u',');
        read += expected.has_value() ? 1 : 0;
        std::optional<Extended> actual;
        try {
            actual = ParseNumber(text, kComma);
        } catch (const EConvertError&) {
        }
        if (expected.has_value() != actual.has_value() ||
            (expected && !SameBits(*expected, *actual))) {
            ADD_FAILURE() << "text " << i << ": \"" << ToUtf8(text)
                          << "\"\n   whole sequence: " << testing::PrintToString(expected)
                          << "\n   ParseNumber:    " << testing::PrintToString(actual);
            ASSERT_LT(++failures, 20u) << "too many differences";
        }
    }
    // Most texts are numbers, a few fail (an exponent too long, an overflow).
    EXPECT_GT(read, count / 2);
    EXPECT_LT(read, count - count / 100);
}

}  // namespace
