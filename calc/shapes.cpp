// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/shapes.h"

#include "calc/narrowing.h"

namespace {

// pi and 2pi rounded to the nearest 80-bit extended value (significand
// 0xC90FDAA22168C235, exponents 2^1 and 2^2).
constexpr long double kPi = 0xC90FDAA22168C235p-62L;
constexpr long double kTwoPi = 0xC90FDAA22168C235p-61L;

}  // namespace

ShapeResults ComputeShape(ShapeKind kind, const ShapeParameters& p) {
    const long double a = p.a, b = p.b, c = p.c, d = p.d, v = p.v, r = p.r;
    long double perimeter = 0, area = 0;
    switch (kind) {
        case ShapeKind::Rectangle:
            perimeter = (2 * a) + (2 * b);
            area = a * b;
            break;
        case ShapeKind::Triangle:
            perimeter = (a + b) + c;
            area = (a * v) / 2;
            break;
        case ShapeKind::Trapezoid:
            perimeter = ((a + b) + c) + d;
            area = ((a + c) * v) / 2;
            break;
        case ShapeKind::Circle:
            perimeter = kTwoPi * r;
            area = (kPi * r) * r;
            break;
    }
    ShapeResults results;
    results.perimeter = NarrowToDouble(perimeter);
    results.area = NarrowToDouble(area);
    return results;
}
