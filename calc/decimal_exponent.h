// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decimal exponent of an extended value, decided exactly.

#include "calc/extended.h"

// For a positive, finite, normal extended x: the integer E with
// 10^(E-1) <= x < 10^E, compared against the exact powers of ten (not their
// rounded extended values).
//   1 -> 1   9.99 -> 1   10 -> 2   0.5 -> 0   0.0001 -> -3 (the double is above 1e-4)
int DecimalExponent(Extended x);
