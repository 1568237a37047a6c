// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/shapes.h"

#include "calc/extended.h"
#include "calc/narrowing.h"

namespace {

// pi and 2pi rounded to the nearest 80-bit extended value (significand
// 0xC90FDAA22168C235, exponents 2^1 and 2^2).
constexpr Extended kPi = Extended::FromFields(false, 0x4000, 0xC90FDAA22168C235);
// Doubling only raises the exponent, so this is exactly twice kPi and adds no rounding of its own.
constexpr Extended kTwoPi = Extended::FromFields(false, 0x4001, 0xC90FDAA22168C235);
constexpr Extended kTwo = Extended::FromInteger(2);

struct ExtendedResults {
    Extended perimeter, area;
};

ExtendedResults Formulas(ShapeKind kind, const ShapeParameters& p) {
    const auto x = [](double dimension) { return Extended::FromDouble(dimension); };
    switch (kind) {
        case ShapeKind::Rectangle:
            return {(kTwo * x(p.a)) + (kTwo * x(p.b)), x(p.a) * x(p.b)};
        case ShapeKind::Triangle:
            return {(x(p.a) + x(p.b)) + x(p.c), (x(p.a) * x(p.v)) / kTwo};
        case ShapeKind::Trapezoid:
            // Sides a and c are the parallel ones: a = 6, c = 4, v = 3 gives (10 * 3) / 2 = 15.
            return {((x(p.a) + x(p.b)) + x(p.c)) + x(p.d), ((x(p.a) + x(p.c)) * x(p.v)) / kTwo};
        case ShapeKind::Circle:
            return {kTwoPi * x(p.r), (kPi * x(p.r)) * x(p.r)};
    }
    return {};
}

}  // namespace

ShapeResults ComputeShape(ShapeKind kind, const ShapeParameters& parameters) {
    // Declared before the formulas so that it is in force for their arithmetic and for both
    // narrowings.
    const ExtendedEnvironment environment;
    const ExtendedResults results = Formulas(kind, parameters);
    // Braced initializers are evaluated left to right, so a perimeter that overflows throws before
    // the area is narrowed.
    return {NarrowToDouble(results.perimeter), NarrowToDouble(results.area)};
}
