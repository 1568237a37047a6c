// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "calc/number_text.h"
#include "calc/utf.h"
#include "exact_values.h"
#include "floating_point_state.h"
#include "plain_steps.h"
#include "text.h"

namespace {

struct FormatCase {
    const char* name;
    double value;
    std::u16string point;  // with "." as separator; "," gives the same text with ","
};

std::u16string WithComma(std::u16string text) {
    for (char16_t& c : text) {
        if (c == u'.') {
            c = u',';
        }
    }
    return text;
}

class FormatNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, GeneralFormatWithFifteenDigits) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatNumber(Extended::FromDouble(c.value), NumberFormat{u'.'}), c.point);
    EXPECT_EQ(FormatNumber(Extended::FromDouble(c.value), NumberFormat{u','}), WithComma(c.point));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumberTest,
    testing::Values(
        FormatCase{"Zero", 0.0, u"0"}, FormatCase{"NegativeZero", -0.0, u"0"},
        FormatCase{"Integer", 40, u"40"}, FormatCase{"MinusOne", -1, u"-1"},
        FormatCase{"Half", 0.5, u"0.5"}, FormatCase{"MinusHalf", -0.5, u"-0.5"},
        FormatCase{"Decimal", 12345.678, u"12345.678"},
        FormatCase{"FifteenNines", 999999999999999, u"999999999999999"},
        // The sixteenth digit 5 rounds up and carries out of fifteen digits.
        FormatCase{"CarryIntoScientific", 999999999999999.5, u"1E15"},
        FormatCase{"TenToFifteen", 1e15, u"1E15"},
        // Half up on the digit string: a tie rounds away from zero, not to even.
        FormatCase{"TieRoundsUp", 1000000000000005, u"1.00000000000001E15"},
        FormatCase{"TieRoundsUpOddDigit", 1000000000000015, u"1.00000000000002E15"},
        FormatCase{"TenToThirty", 1e30, u"1E30"},
        // 10^-4 is the smallest magnitude written in fixed notation.
        FormatCase{"TenToMinusFour", 0.0001, u"0.0001"},
        FormatCase{"MinusTenToMinusFour", -0.0001, u"-0.0001"},
        FormatCase{"FixedBelowOne", 0.00012345, u"0.00012345"},
        FormatCase{"TenToMinusFive", 0.00001, u"1E-5"},
        FormatCase{"ScientificFraction", 1.5e-7, u"1.5E-7"},
        FormatCase{"NegativeScientific", -2.5e-10, u"-2.5E-10"},
        FormatCase{"OneThird", 1.0 / 3.0, u"0.333333333333333"},
        FormatCase{"TwoThirds", 2.0 / 3.0, u"0.666666666666667"},
        FormatCase{"HundredThirds", 100.0 / 3.0, u"33.3333333333333"},
        FormatCase{"PointOnePlusPointTwo", 0.1 + 0.2, u"0.3"},
        FormatCase{"LargestDouble", std::numeric_limits<double>::max(), u"1.79769313486232E308"},
        FormatCase{"SmallestSubnormal", std::numeric_limits<double>::denorm_min(),
                   u"4.94065645841247E-324"},
        // A value just under 10^-4 rounds up into fixed notation.
        FormatCase{"RoundsUpIntoFixed", 0.0000999999999999999999, u"0.0001"},
        FormatCase{"FixedFifteenDigitsWithFraction", 1234567.89012345, u"1234567.89012345"},
        FormatCase{"FixedPaddedWithZeros", 120000000000000, u"120000000000000"},
        FormatCase{"JustBelowScientific", 0.000123456789012345678, u"0.000123456789012346"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

constexpr Extended kInfinity = Extended::FromFields(false, 0x7FFF, Extended::kIntegerBit);
constexpr Extended kQuietNaN = Extended::FromFields(false, 0x7FFF, 0xC000000000000000);
constexpr Extended kSmallestSubnormal = Extended::FromFields(false, 0, 1);
constexpr Extended kLargest = Extended::FromFields(false, 0x7FFE, ~std::uint64_t{0});
constexpr Extended kSmallestNormal = Extended::FromFields(false, 1, Extended::kIntegerBit);

TEST(FormatNumberTest, SpecialValues) {
    const NumberFormat point{u'.'};
    EXPECT_EQ(FormatNumber(kInfinity, point), u"INF");
    EXPECT_EQ(FormatNumber(-kInfinity, point), u"-INF");
    EXPECT_EQ(FormatNumber(kQuietNaN, point), u"NAN");
    EXPECT_EQ(FormatNumber(-kQuietNaN, point), u"NAN");
    EXPECT_EQ(FormatNumber(kSmallestSubnormal, point), u"0");
    EXPECT_EQ(FormatNumber(-kSmallestSubnormal, point), u"0");
    // Patterns the x87 computes nothing with: an unnormal, a pseudo-infinity.
    EXPECT_EQ(FormatNumber(Extended::FromFields(false, 0x3FFF, 0x4000000000000000), point), u"NAN");
    EXPECT_EQ(FormatNumber(Extended::FromFields(false, 0x7FFF, 0), point), u"NAN");
}

TEST(FormatNumberTest, ExtendedValuesBeyondTheDoubleRange) {
    const NumberFormat point{u'.'};
    EXPECT_EQ(FormatNumber(kLargest, point), u"1.18973149535723E4932");
    EXPECT_EQ(FormatNumber(kSmallestNormal, point), u"3.36210314311209E-4932");
    EXPECT_EQ(FormatNumber(Nearest("1e500"), point), u"1E500");
}

// Values beyond the double range have their decimal exponent bracketed with
// extended arithmetic, which raises the inexact flag (and overflow next to the
// largest extended value); on the x87 a subnormal operand raises the denormal
// flag. None of it may reach the caller, whose own flags stay.
TEST(FormatNumberTest, LeavesTheFloatingPointFlagsAsFound) {
    const Extended values[] = {Nearest("0.5"),  Nearest("1e400"),   Nearest("-1e-400"), kLargest,
                               kSmallestNormal, kSmallestSubnormal, -kInfinity};
    for (const int callerFlags : {0, DivideByZeroFlag()}) {
        for (const Extended value : values) {
            ClearFloatingPointFlags();
            std::feraiseexcept(callerFlags);
            const FloatingPointState before = CurrentFloatingPointState();
            const std::u16string text = FormatNumber(value, NumberFormat{u'.'});
            EXPECT_EQ(CurrentFloatingPointState(), before) << ToUtf8(text);
        }
    }
    ClearFloatingPointFlags();
}

TEST(FormatNumberTest, AnySeparatorCharacter) {
    EXPECT_EQ(FormatNumber(Extended::FromDouble(2.5), NumberFormat{u'\u066B'}), u"2\u066B5");
    EXPECT_EQ(FormatNumber(Extended::FromDouble(1.5e-7), NumberFormat{u'\u066B'}), u"1\u066B5E-7");
}

// For every double, the fifteen-digit text read back and stored again gives
// the same text: fifteen digits always survive a trip through a double.
TEST(FormatNumberTest, TextSurvivesParseAndNarrow) {
    std::mt19937_64 random(20261216);
    const NumberFormat formats[] = {{u'.'}, {u','}};
    for (int i = 0; i < 200000; ++i) {
        double value;
        const std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        const NumberFormat& format = formats[i % 2];
        const std::u16string text = FormatNumber(Extended::FromDouble(value), format);
        const std::u16string again =
            FormatNumber(Extended::FromDouble(NarrowToDouble(ParseNumber(text, format))), format);
        ASSERT_EQ(again, text) << "value " << value;
    }
}

}  // namespace

namespace {

TEST(FormatNumberTest, MatchesThePlainStepsOnRandomValues) {
    std::mt19937_64 random(99);
    const NumberFormat comma{u','};
    for (int i = 0; i < 500000; ++i) {
        Extended value;
        if (i % 2 == 0) {  // doubles, as the window shows them
            double d;
            const std::uint64_t bits = random();
            std::memcpy(&d, &bits, sizeof d);
            if (!std::isfinite(d))
                continue;
            value = Extended::FromDouble(d);
        } else {  // normal extended values of every magnitude
            value = Extended::FromFields(random() % 2 != 0,
                                         static_cast<std::uint16_t>(1 + random() % 0x7FFE),
                                         random() | Extended::kIntegerBit);
        }
        ASSERT_EQ(FormatNumber(value, comma), PlainFormat(value, u','))
            << testing::PrintToString(value);
    }
}

}  // namespace
