// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The store of an extended value into a 64-bit double, where the program's
// arithmetic would trap on overflow and on an invalid operand.

#include "calc/extended.h"

// Rounds to nearest, ties to even; values below the double range become
// subnormal or zero, sign kept.
//   1e308 -> 1e308   1e-400 -> 0   -0 -> -0
// Throws EOverflow "Floating point overflow" from 2^1024 - 2^970 on (an
// infinity included), and EInvalidOp "Invalid floating point operation" for a
// NaN or a pattern the x87 rejects. Leaves the floating-point mode and flags
// as it found them.
double NarrowToDouble(Extended value);
