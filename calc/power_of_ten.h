// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Powers of ten in the extended format and scaling by them.

#include "calc/extended.h"

// The table: 10^i for i = 0..31, 10^(32k) for k = 1..15, 10^(512j) for
// j = 1..9, each the extended value nearest to the exact power (10^0 to 10^27
// are exact).
extern const Extended kPowerOfTen[32];
extern const Extended kPowerOfTen32[16];   // index k: 10^(32k), [0] unused
extern const Extended kPowerOfTen512[10];  // index j: 10^(512j), [0] unused

// a * 10^x by at most three table constants, smallest first, each step
// rounded to nearest: 10^(|x| mod 32), 10^(32 * ((|x| div 32) mod 16)),
// 10^(512 * (|x| div 512)); multiplying for positive x, dividing for negative.
//   (25, -3) -> 0.025   (1, 545) -> (10 * 10^32) * 10^512   (5, -5120) -> 0
// Returns 0 for x <= -5120; positive x must stay below 5120. An overflow
// gives an infinity, with its flag raised in the current ExtendedEnvironment.
Extended ScaleByPowerOfTen(Extended a, long long x);
