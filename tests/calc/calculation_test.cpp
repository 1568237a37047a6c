// SPDX-License-Identifier: GPL-3.0-or-later
// Whole calculations through the conversions and the formulas: six texts
// parsed and stored, the formulas, both results written. (The order of the
// steps and where a failure stops them belong to the calculate command, and
// are tested through the window in tests/ui/ui_calculation_test.cpp.)
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "calc/number_text.h"
#include "calc/shapes.h"

namespace {

// Runs complete calculations from six input texts to two result texts and compares them with known
// digits. Each case is written once with decimal commas; the test calculates it that way, then
// swaps the separators in inputs and expectations and calculates again with a point. Calculate
// does the work for both passes, so a case holds only if parsing and writing both follow the given
// format.
struct Texts {
    std::u16string perimeter, area;
    bool operator==(const Texts&) const = default;
};

// The texts are parsed to extended values and narrowed to double before the formulas see them, and
// the double results are widened again for writing. The expected digits therefore include the
// limits of double, not just those of the text conversions.
Texts Calculate(ShapeKind kind, const std::array<std::u16string, 6>& fields,
                const NumberFormat& format) {
    ShapeParameters p{};
    // The order must match that of the texts in CalculationCase::fields: index 4 is v and index 5
    // is r. Another order would still compile but feed the formulas the wrong values.
    double* const slots[] = {&p.a, &p.b, &p.c, &p.d, &p.v, &p.r};
    for (int i = 0; i < 6; ++i) {
        *slots[i] = NarrowToDouble(ParseNumber(fields[i], format));
    }
    const ShapeResults results = ComputeShape(kind, p);
    return {FormatNumber(Extended::FromDouble(results.perimeter), format),
            FormatNumber(Extended::FromDouble(results.area), format)};
}

// Works on its own copy, so the case stays unchanged for later use. Texts without the separator,
// such as "1E30", come back as they were.
std::u16string Swap(std::u16string text, char16_t from, char16_t to) {
    for (char16_t& c : text) {
        if (c == from) {
            c = to;
        }
    }
    return text;
}

struct CalculationCase {
    const char* name;
    ShapeKind kind;
    std::array<std::u16string, 6> fields;  // a, b, c, d, v, r with ","
    Texts expected;                        // with ","
};

class CalculationTest : public testing::TestWithParam<CalculationCase> {};

TEST_P(CalculationTest, ShowsTheResultTexts) {
    const CalculationCase& c = GetParam();
    EXPECT_EQ(Calculate(c.kind, c.fields, NumberFormat{u','}), c.expected);

    // The same case with a point: "0,5" becomes "0.5" and "62,8318530717959" becomes
    // "62.8318530717959".
    std::array<std::u16string, 6> pointFields;
    for (int i = 0; i < 6; ++i) {
        pointFields[i] = Swap(c.fields[i], u',', u'.');
    }
    const Texts pointExpected{Swap(c.expected.perimeter, u',', u'.'),
                              Swap(c.expected.area, u',', u'.')};
    EXPECT_EQ(Calculate(c.kind, pointFields, NumberFormat{u'.'}), pointExpected);
}

// Fills the other five fields with 10, since every field is parsed even if the shape ignores it.
// Radius(u"10") is thus also six tens, which the triangle and trapezoid cases use.
std::array<std::u16string, 6> Radius(std::u16string r) {
    return {u"10", u"10", u"10", u"10", u"10", r};
}
std::array<std::u16string, 6> Sides(std::u16string a, std::u16string b) {
    return {a, b, u"10", u"10", u"10", u"10"};
}

// Results show at most 15 significant digits: 5 times 200000000000001 is 1000000000000005, whose
// sixteenth digit rounds up to give 1,00000000000001E15. The subnormal area departs from the
// digits of pi because doubles there are about 4.94E-324 apart, and the nearest one to
// 3.14159E-320 is 6359 such steps. TriangleTenths tells the fields apart: 0,05 is half of a times
// v, 0.1 times 1, while b would give 0,1. The last argument names each test after its case, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CalculationTest,
    testing::Values(
        CalculationCase{"CircleTen",
                        ShapeKind::Circle,
                        Radius(u"10"),
                        {u"62,8318530717959", u"314,159265358979"}},
        CalculationCase{"CircleSeven",
                        ShapeKind::Circle,
                        Radius(u"7"),
                        {u"43,9822971502571", u"153,9380400259"}},
        CalculationCase{"CircleHalf",
                        ShapeKind::Circle,
                        Radius(u"0,5"),
                        {u"3,14159265358979", u"0,785398163397448"}},
        CalculationCase{"CircleOne",
                        ShapeKind::Circle,
                        Radius(u"1"),
                        {u"6,28318530717959", u"3,14159265358979"}},
        // The area is a subnormal double.
        CalculationCase{"CircleSubnormalArea",
                        ShapeKind::Circle,
                        Radius(u"1e-160"),
                        {u"6,28318530717959E-160", u"3,14176344190449E-320"}},
        // The area underflows to zero when it is stored.
        CalculationCase{"CircleAreaUnderflows",
                        ShapeKind::Circle,
                        Radius(u"1e-200"),
                        {u"6,28318530717959E-200", u"0"}},
        CalculationCase{"RectangleTen", ShapeKind::Rectangle, Sides(u"10", u"10"), {u"40", u"100"}},
        CalculationCase{
            "RectangleTenths", ShapeKind::Rectangle, Sides(u"0,1", u"0,2"), {u"0,6", u"0,02"}},
        CalculationCase{"RectangleTinyArea",
                        ShapeKind::Rectangle,
                        Sides(u"0,0001", u"0,1"),
                        {u"0,2002", u"1E-5"}},
        CalculationCase{"RectangleLarge",
                        ShapeKind::Rectangle,
                        Sides(u"123456789", u"987654321"),
                        {u"2222222220", u"1,21932631112635E17"}},
        CalculationCase{"RectangleFifteenDigits",
                        ShapeKind::Rectangle,
                        Sides(u"5", u"200000000000001"),
                        {u"400000000000012", u"1,00000000000001E15"}},
        CalculationCase{"RectangleHuge",
                        ShapeKind::Rectangle,
                        Sides(u"1000000000000000", u"1000000000000000"),
                        {u"4E15", u"1E30"}},
        // The area is a negative zero, written "0".
        CalculationCase{
            "RectangleNegativeZero", ShapeKind::Rectangle, Sides(u"-0", u"5"), {u"10", u"0"}},
        CalculationCase{"TriangleTenths",
                        ShapeKind::Triangle,
                        {u"0,1", u"0,2", u"0", u"10", u"1", u"10"},
                        {u"0,3", u"0,05"}},
        CalculationCase{"TriangleAllTen", ShapeKind::Triangle, Radius(u"10"), {u"30", u"50"}},
        CalculationCase{"TrapezoidAllTen", ShapeKind::Trapezoid, Radius(u"10"), {u"40", u"100"}}),
    [](const testing::TestParamInfo<CalculationCase>& info) { return info.param.name; });

}  // namespace
