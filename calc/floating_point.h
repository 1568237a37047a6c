// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide floating-point mode: rounding to nearest with no flag
// raised, which SetUpFloatingPoint sets, and every trap masked, which it
// leaves alone: every system the program runs on starts a program so
// (WebAssembly has no traps at all), and nothing here changes the masks.
// Arithmetic that would trap if a trap were unmasked (an overflowing store
// into a double) is checked where it happens and raises EOverflow instead.
// The extended arithmetic sets its own mode (the 64-bit significand on the
// x87) wherever it runs; see ExtendedEnvironment.

// Sets the mode on this thread; start-up calls it once before anything else.
void SetUpFloatingPoint();
