// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The store of an extended value into a 64-bit double, where the program's
// arithmetic would trap on overflow.

// Rounds to nearest, ties to even; values below the double range become
// subnormal or zero, sign kept.
//   1e308L -> 1e308   1e-400L -> 0   -0.0L -> -0
// Throws EOverflow "Floating point overflow" from 2^1024 - 2^970 on.
double NarrowToDouble(long double value);
