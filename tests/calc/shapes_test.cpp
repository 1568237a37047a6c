// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/shapes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/errors.h"

namespace {

// Runs ComputeShape over a table of shapes and compares perimeter and area with exact doubles. A
// second table holds inputs for which at least one result leaves the double range, which has to
// raise EOverflow. The last test takes the other end of the range, where a result too small for a
// double becomes zero without an error. The parameters are positional throughout, so a row's
// meaning depends on the order of its six numbers.
constexpr ShapeParameters kAllTen{10, 10, 10, 10, 10, 10};

struct ShapeCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the table and
    // made of letters, digits or underscores.
    const char* name;
    ShapeKind kind;
    // The rows use the first four as sides, the fifth as the height and the sixth as the radius. A
    // 99 sits where the shape should not look: the triangle {3, 4, 5, 99, 4, 99} gives 3 + 4 + 5 =
    // 12 and 3 * 4 / 2 = 6.
    ShapeParameters parameters;
    double perimeter;
    double area;
};

class ComputeShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ComputeShapeTest, GivesPerimeterAndArea) {
    const ShapeCase& c = GetParam();
    const ShapeResults results = ComputeShape(c.kind, c.parameters);
    // Compared without tolerance, because some rows differ from a computation in plain doubles
    // only in the last bit.
    EXPECT_EQ(results.perimeter, c.perimeter);
    EXPECT_EQ(results.area, c.area);
}

// Expected values are the doubles the extended formulas round to; for the
// circle they are pinned by the displayed texts in calculation_test.cpp.
INSTANTIATE_TEST_SUITE_P(
    Formulas, ComputeShapeTest,
    testing::Values(
        ShapeCase{"RectangleAllTen", ShapeKind::Rectangle, kAllTen, 40, 100},
        ShapeCase{"TriangleAllTen", ShapeKind::Triangle, kAllTen, 30, 50},
        ShapeCase{"TrapezoidAllTen", ShapeKind::Trapezoid, kAllTen, 40, 100},
        ShapeCase{
            "TriangleUsesABaseAndItsHeight", ShapeKind::Triangle, {3, 4, 5, 99, 4, 99}, 12, 6},
        ShapeCase{"TrapezoidParallelSidesAC", ShapeKind::Trapezoid, {7, 5, 3, 5, 4, 99}, 20, 20},
        ShapeCase{"CircleRadiusZero", ShapeKind::Circle, {1, 2, 3, 4, 5, 0}, 0, 0},
        // Unused dimensions have no influence, whatever they hold.
        ShapeCase{"RectangleIgnoresOthers",
                  ShapeKind::Rectangle,
                  {3, 4, -1e300, 1e300, -7, 1e-300},
                  14,
                  12},
        ShapeCase{
            "NegativeDimensionsComputedAsGiven", ShapeKind::Rectangle, {-3, 4, 0, 0, 0, 0}, 2, -12},
        // A triangle that cannot close is still computed by the formulas.
        ShapeCase{"ImpossibleTriangle", ShapeKind::Triangle, {1, 1, 5, 0, 2, 0}, 7, 1},
        // Extended intermediates: in doubles (1 + 2^-53) + 2^-53 would stay 1.
        ShapeCase{"TriangleSumKeepsExtendedBits",
                  ShapeKind::Triangle,
                  {1, 0x1p-53, 0x1p-53, 0, 0, 0},
                  1 + 0x1p-52,
                  0},
        // (a*v)/2 where a*v exceeds the double range but the half does not.
        ShapeCase{"TriangleAreaIntermediateBeyondDouble",
                  ShapeKind::Triangle,
                  {0x1p1023, 0, 0, 0, 3, 0},
                  0x1p1023,
                  0x1.8p1023}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(ComputeShapeOverflowTest, ResultBeyondDoubleRangeFails) {
    struct Case {
        const char* name;
        ShapeKind kind;
        ShapeParameters parameters;
    };
    // One result out of range is enough: sides of 1e200 have a perimeter of 4e200, which fits, but
    // an area of 1e400; radius 1e155 likewise fails by its area alone.
    const Case cases[] = {
        {"RectanglePerimeterOf1e308Sides", ShapeKind::Rectangle, {1e308, 1e308, 0, 0, 0, 0}},
        {"RectangleAreaOnly", ShapeKind::Rectangle, {1e200, 1e200, 0, 0, 0, 0}},
        {"TrapezoidPerimeter", ShapeKind::Trapezoid, {1e308, 1e308, 0, 0, 0, 0}},
        {"CircleArea", ShapeKind::Circle, {0, 0, 0, 0, 0, 1e155}},
        {"NegativeOverflowToo", ShapeKind::Rectangle, {-1e308, -1e308, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ComputeShape(c.kind, c.parameters);
            // Records the failure and goes on, where FAIL would return and leave the remaining
            // rows untested.
            ADD_FAILURE() << "no overflow";
        } catch (const EOverflow& e) {
            EXPECT_EQ(e.Message(), u"Floating point overflow");
        }
    }
}

TEST(ComputeShapeTest, TinyResultsUnderflowSilently) {
    // The area would be about 3e-400, below the smallest subnormal double of about 4.9e-324, while
    // the perimeter of about 6e-200 is still a normal one.
    const ShapeResults results = ComputeShape(ShapeKind::Circle, {0, 0, 0, 0, 0, 1e-200});
    EXPECT_GT(results.perimeter, 0);
    EXPECT_EQ(results.area, 0);
    // The comparison with 0 above also accepts -0, so the sign is checked separately.
    EXPECT_FALSE(std::signbit(results.area));
}

}  // namespace
