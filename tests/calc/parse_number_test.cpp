// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/utf.h"
#include "exact_values.h"
#include "floating_point_state.h"
#include "plain_steps.h"
#include "text.h"

namespace {

constexpr NumberFormat kComma{u','};
constexpr NumberFormat kPoint{u'.'};

struct ParseCase {
    const char* name;
    std::u16string text;
    const char* expected;  // a decimal, read exactly and rounded once
};

class ParseNumberTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, GivesValue) {
    const ParseCase& c = GetParam();
    const Extended value = ParseNumber(c.text, kComma);
    EXPECT_PRED2(SameBits, value, Nearest(c.expected));
}

// Texts of at most 19 digits scaled by at most 10^27 are rounded once, so the
// expected values are the decimals' nearest extended values.
INSTANTIATE_TEST_SUITE_P(
    DecimalComma, ParseNumberTest,
    testing::Values(
        ParseCase{"Integer", u"10", "10"}, ParseCase{"BlanksAround", u"  7  ", "7"},
        ParseCase{"PlusSign", u"+5", "5"}, ParseCase{"MinusSign", u"-5", "-5"},
        ParseCase{"LeadingZeros", u"00012", "12"}, ParseCase{"Fraction", u"2,5", "2.5"},
        ParseCase{"FractionOnly", u",5", "0.5"}, ParseCase{"TrailingSeparator", u"5,", "5"},
        ParseCase{"LoneSeparator", u",", "0"}, ParseCase{"NegativeLoneSeparator", u"-,", "-0"},
        ParseCase{"NegativeZero", u"-0", "-0"},
        ParseCase{"FractionAndExponent", u"2,5e-2", "0.025"},
        ParseCase{"LowerExponent", u"1e3", "1000"}, ParseCase{"UpperExponent", u"1E3", "1000"},
        ParseCase{"EmptyExponent", u"1e", "1"}, ParseCase{"EmptyPositiveExponent", u"1e+", "1"},
        ParseCase{"EmptyNegativeExponent", u"1e-", "1"},
        ParseCase{"ExponentLeadingZeros", u"1e0000000005", "100000"},
        ParseCase{"SeparatorWithExponent", u",e5", "0"},
        ParseCase{"OneTenthRoundedOnce", u"0,1", "0.1"},
        // 19 digits still fit the 64-bit significand exactly.
        ParseCase{"NineteenDigits", u"9999999999999999999", "9999999999999999999"},
        ParseCase{"LargestOnceRoundedScale", u"123456789,123456789e27", "123456789123456789e18"},
        // Borders of the single rounding: a product that just fits 64 bits,
        // ties to even both ways ((2^64 + 9) * 2 and (2^64 + 19) * 2 lie
        // halfway between two neighbours), a quotient that is exact (2^-10),
        // nineteen fraction digits, and the largest exact power both ways.
        ParseCase{"ProductFillsTheSignificand", u"3689348814741910323e1", "36893488147419103230"},
        ParseCase{"TieStaysEven", u"3689348814741910325e1", "36893488147419103250"},
        ParseCase{"TieRoundsUpToEven", u"3689348814741910327e1", "36893488147419103270"},
        ParseCase{"ExactQuotient", u"0,0009765625", "0.0009765625"},
        ParseCase{"NineteenFractionDigits", u"0,1234567890123456789", "0.1234567890123456789"},
        ParseCase{"LargestExactPower", u"9999999999999999999e27", "9999999999999999999e27"},
        ParseCase{"SmallestExactPower", u"-1e-27", "-1e-27"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(ParseNumberTest, PointSeparatorIsTheOnlySeparator) {
    EXPECT_PRED2(SameBits, ParseNumber(u"2.5", kPoint), Nearest("2.5"));
    EXPECT_THROW(ParseNumber(u"2,5", kPoint), EConvertError);
    EXPECT_THROW(ParseNumber(u"2.5", kComma), EConvertError);
}

TEST(ParseNumberTest, RejectsWithTheTextAsGiven) {
    const std::u16string rejected[] = {
        u"2.5",   u"",      u" ",       u"+",       u"-",        u"e5",         u"- 5",
        u"1 000", u"\t5",   u"0x10",    u"1,2,3",   u"1e4933",   u"1e5000",     u"++5",
        u"5-",    u"1e5 5", u"\u00A05", u"\uFF15",  u"1e+-5",    u"abc",        u"5 ,",
        u"E",     u"1ee5",  u"5e,5",    u"1e-5000", u"1e-12345", u"1e00005000",
    };
    for (const std::u16string& text : rejected) {
        SCOPED_TRACE(ToUtf8(text));
        try {
            ParseNumber(text, kComma);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), u"'" + text + u"' is not a valid floating point value");
        }
    }
}

TEST(ParseNumberTest, LimitsOfTheExtendedRange) {
    // Fits the extended range, but not a double: the store fails instead.
    for (const char16_t* text : {u"1e500", u"1e4932", u"-1e4932"}) {
        SCOPED_TRACE(ToUtf8(text));
        const Extended value = ParseNumber(text, kComma);
        EXPECT_TRUE(value.IsFinite());
        EXPECT_GT(value.Abs(), Nearest("1e499"));
        EXPECT_THROW(NarrowToDouble(value), EOverflow);
    }
    // Below the double range: zero on narrowing, no failure.
    const Extended tiny = ParseNumber(u"1e-400", kComma);
    EXPECT_GT(tiny, Extended());
    EXPECT_EQ(NarrowToDouble(tiny), 0.0);
    // Below the extended range: zero, and still no failure.
    EXPECT_PRED2(SameBits, ParseNumber(u"1e-4999", kComma), Extended());
}

TEST(ParseNumberTest, ThreeHundredNineDigitNumbers) {
    // Every digit counts: 10^308 narrows to the double nearest to it...
    EXPECT_EQ(NarrowToDouble(ParseNumber(u"1" + std::u16string(308, u'0'), kComma)), 1e308);
    // ...while 2 * 10^308 lies beyond the double range.
    const Extended twice = ParseNumber(u"2" + std::u16string(308, u'0'), kComma);
    EXPECT_THROW(NarrowToDouble(twice), EOverflow);
}

TEST(ParseNumberTest, OverflowWhileReadingDigitsIsAConversionError) {
    // 5000 integer digits overflow the accumulator even though the scale
    // of -6000 would bring any finite value to zero.
    const std::u16string text = std::u16string(5000, u'9') + u"," + std::u16string(6000, u'0');
    EXPECT_THROW(ParseNumber(text, kComma), EConvertError);
}

TEST(ParseNumberTest, HugeInputsAnswerWithoutCrashing) {
    const std::size_t million = 1'000'000;
    EXPECT_THROW(ParseNumber(std::u16string(million, u'1'), kComma), EConvertError);
    EXPECT_EQ(ParseNumber(std::u16string(million, u'0') + u"5", kComma), Extended::FromInteger(5));
    EXPECT_EQ(ParseNumber(std::u16string(u",") + std::u16string(million, u'0') + u"1", kComma),
              Extended());
    EXPECT_THROW(ParseNumber(std::u16string(million, u' '), kComma), EConvertError);
    EXPECT_EQ(
        ParseNumber(std::u16string(million, u' ') + u"7" + std::u16string(million, u' '), kComma),
        Extended::FromInteger(7));
    EXPECT_THROW(ParseNumber(std::u16string(u"1e") + std::u16string(million, u'0') + u"9x", kComma),
                 EConvertError);
}

TEST(ParseNumberTest, LeavesTheFloatingPointEnvironmentAsFound) {
    const std::u16string texts[] = {
        u"2,5", u"1e4933", u"abc", u"1e-4999", std::u16string(6000, u'9'), u"0,1"};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(ToUtf8(text.substr(0, 20)));
        ClearFloatingPointFlags();
        const FloatingPointState before = CurrentFloatingPointState();
        try {
            ParseNumber(text, kComma);
        } catch (const EConvertError&) {
        }
        EXPECT_EQ(CurrentFloatingPointState(), before);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    }
}

TEST(ParseNumberTest, RoundsToNearestWhateverTheCallersMode) {
    const Extended nearest = ParseNumber(u"0,1", kComma);
    // Where the processor knows no other rounding mode (WebAssembly's C
    // library says yes to any and stays at nearest), there is nothing to see.
    if (std::fesetround(FE_UPWARD) == 0 && std::fegetround() == FE_UPWARD) {
        const Extended underUpward = ParseNumber(u"0,1", kComma);
        const int modeAfter = std::fegetround();
        std::fesetround(FE_TONEAREST);
        EXPECT_PRED2(SameBits, underUpward, nearest);
        EXPECT_EQ(modeAfter, FE_UPWARD);
    }
    // The caller's precision control (53 bits on the x87) does not shorten
    // the result.
    if (SetShortPrecision()) {
        const FloatingPointState shortened = CurrentFloatingPointState();
        const Extended underDoublePrecision = ParseNumber(u"0,1", kComma);
        const FloatingPointState after = CurrentFloatingPointState();
        RestorePrecision();
        EXPECT_PRED2(SameBits, underDoublePrecision, nearest);
        EXPECT_EQ(after, shortened);
    }
}

TEST(ParseNumberTest, KeepsFlagsTheCallerAlreadyHad) {
    ClearFloatingPointFlags();
    const int flag = DivideByZeroFlag();
    if (flag == 0 || std::feraiseexcept(flag) != 0 || std::fetestexcept(flag) == 0) {
        GTEST_SKIP() << "this processor keeps no floating-point flags";
    }
    EXPECT_THROW(ParseNumber(u"1e4933", kComma), EConvertError);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), flag);
    ClearFloatingPointFlags();
}

TEST(NarrowToDoubleTest, RoundsToNearestAndFailsBeyondTheRange) {
    // DBL_MAX + half an ulp, 2^1024 - 2^970: the first magnitude that rounds
    // beyond the double range.
    const Extended threshold = Extended::FromFields(false, 0x43FE, 0xFFFFFFFFFFFFFC00);
    EXPECT_EQ(NarrowToDouble(NextBelow(threshold)), std::numeric_limits<double>::max());
    EXPECT_THROW(NarrowToDouble(threshold), EOverflow);
    EXPECT_THROW(NarrowToDouble(-threshold), EOverflow);
    // Ties go to even: 1 + 2^-53 and 1 + 2^-52 + 2^-53.
    EXPECT_EQ(NarrowToDouble(Extended::FromFields(false, 0x3FFF, 0x8000000000000400)), 1.0);
    EXPECT_EQ(NarrowToDouble(Extended::FromFields(false, 0x3FFF, 0x8000000000000C00)),
              1.0 + 0x1p-51);
    // Subnormal results and the sign of zero survive: 2^-1074 and 2^-1076.
    EXPECT_EQ(NarrowToDouble(Extended::FromFields(false, 0x3BCD, 0x8000000000000000)),
              std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(NarrowToDouble(Extended::FromFields(false, 0x3BCB, 0x8000000000000000)), 0.0);
    EXPECT_TRUE(std::signbit(NarrowToDouble(-Extended())));
    try {
        NarrowToDouble(Nearest("1e309"));
        ADD_FAILURE();
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message(), u"Floating point overflow");
    }
}

// A value no double holds is reported, never stored: an infinity as the
// overflow it came from, a NaN as an invalid operation.
TEST(NarrowToDoubleTest, ReportsWhatNoDoubleHolds) {
    const struct {
        const char* name;
        Extended value;
        const char16_t* message;
    } cases[] = {
        {"infinity", Extended::FromFields(false, 0x7FFF, Extended::kIntegerBit),
         u"Floating point overflow"},
        {"minus infinity", Extended::FromFields(true, 0x7FFF, Extended::kIntegerBit),
         u"Floating point overflow"},
        {"quiet NaN", Extended::FromFields(false, 0x7FFF, 0xC000000000000000),
         u"Invalid floating point operation"},
        {"negative NaN", Extended::FromFields(true, 0x7FFF, 0xC000000000000000),
         u"Invalid floating point operation"},
        {"unnormal", Extended::FromFields(false, 0x3FFF, 0x4000000000000000),
         u"Invalid floating point operation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            NarrowToDouble(c.value);
            ADD_FAILURE() << "stored";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

}  // namespace

namespace {

std::u16string RandomNumberText(std::mt19937_64& random) {
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    std::u16string text(pick(3) == 0 ? pick(3) : 0, u' ');
    if (pick(3) == 0)
        text += pick(2) ? u'-' : u'+';
    const auto digits = [&](int count) {
        for (int k = 0; k < count; ++k)
            text += static_cast<char16_t>(u'0' + (pick(4) == 0 ? 9 : pick(10)));
    };
    // Lengths around the 19 and 20 digits where exact accumulation ends.
    const int lengths[] = {0, 1, 2, 5, 15, 17, 18, 19, 20, 21, 25, 40, 400, 5000};
    digits(lengths[pick(14)]);
    if (pick(2)) {
        text += u',';
        digits(lengths[pick(13)]);
    }
    if (pick(2)) {
        text += pick(2) ? u'e' : u'E';
        if (pick(2))
            text += pick(2) ? u'-' : u'+';
        digits(pick(5));
    }
    if (pick(10) == 0)
        text += u'x';
    return text;
}

TEST(ParseNumberTest, MatchesThePlainSteps) {
    std::mt19937_64 random(2026);
    for (int i = 0; i < 100000; ++i) {
        const std::u16string text = RandomNumberText(random);
        const std::optional<Extended> expected = PlainParse(text, u',');
        SCOPED_TRACE(ToUtf8(text.substr(0, 60)));
        if (!expected) {
            ASSERT_THROW(ParseNumber(text, kComma), EConvertError);
            continue;
        }
        ASSERT_PRED2(SameBits, ParseNumber(text, kComma), *expected);
    }
}

}  // namespace
