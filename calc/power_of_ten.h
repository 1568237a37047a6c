// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Powers of ten in the extended format and scaling by them.

// The table: 10^i for i = 0..31, 10^(32k) for k = 1..15, 10^(512j) for
// j = 1..9, each the extended value nearest to the exact power (10^0 to 10^27
// are exact).
extern const long double kPowerOfTen[32];
extern const long double kPowerOfTen32[16];   // index k: 10^(32k), [0] unused
extern const long double kPowerOfTen512[10];  // index j: 10^(512j), [0] unused

// a * 10^x by at most three table constants, smallest first, each step
// rounded to nearest: 10^(|x| mod 32), 10^(32 * ((|x| div 32) mod 16)),
// 10^(512 * (|x| div 512)); multiplying for positive x, dividing for negative.
// Returns 0 for x <= -5120. Positive x must stay below 5120.
long double ScaleByPowerOfTen(long double a, long long x);

// The same scaling in integer arithmetic, bit for bit; false when a step
// overflows the extended range.
struct SoftExtended;
bool SoftScaleByPowerOfTen(SoftExtended& a, long long x);
