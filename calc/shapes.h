// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four shapes, their six dimensions and the formulas for perimeter and area.

enum class ShapeKind { Rectangle, Triangle, Trapezoid, Circle };

// Dimensions as the input fields name them: sides a to d, height v, radius r.
struct ShapeParameters {
    double a, b, c, d, v, r;
};

struct ShapeResults {
    double perimeter, area;
};

// Perimeter and area of `kind`, each evaluated in 80-bit extended precision in
// exactly this order and narrowed to double when stored, perimeter first:
//   Rectangle  (2*a) + (2*b)        a*b
//   Triangle   (a+b) + c            (a*v) / 2
//   Trapezoid  ((a+b)+c) + d        ((a+c)*v) / 2
//   Circle     2pi * r              (pi*r) * r
// Examples: Rectangle 10, 10 -> 40, 100; Circle r = 1 -> 6.28318530717959,
// 3.14159265358979 (as shown with 15 digits).
// Throws EOverflow ("Floating point overflow") when a result does not fit a
// double. Dimensions are never checked for sign or geometric sense.
ShapeResults ComputeShape(ShapeKind kind, const ShapeParameters& parameters);
