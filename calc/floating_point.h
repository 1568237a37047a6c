// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide floating-point mode: rounding to nearest, no flag raised,
// every trap masked. Arithmetic that would trap (an overflowing store into a
// double) is checked where it happens and raises EOverflow instead, so Qt and
// the system libraries never meet an unmasked trap. The extended arithmetic
// sets its own mode (the 64-bit significand on the x87) wherever it runs;
// see ExtendedEnvironment.

// Sets the mode on this thread; start-up calls it once before anything else.
void SetUpFloatingPoint();
