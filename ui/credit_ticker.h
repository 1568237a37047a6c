// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The credit line drawn letter by letter along the bottom of the window: one
// character per timer tick, and on every new pass a new random shade of red.

#include <QSize>
#include <cstdint>
#include <string_view>

class TCanvas;

// The credit line: exactly 32 UTF-16 code units, positions 1 to 32.
extern const std::u16string_view CreditText;
// Position of the character the latest tick drew: 0 before the first tick,
// then 1 to 32.
extern std::int32_t CreditPos;
// State of the program's pseudo-random generator.
extern std::uint32_t RandomSeed;

// Seeds the generator from the clock; start-up does it once.
void SeedRandom();

// Advances the generator and returns a number from 0 to n - 1 (n >= 1):
//   RandomSeed := RandomSeed * 134775813 + 1 (mod 2^32), result = (RandomSeed * n) div 2^32.
int RandomBelow(int n);

// One tick: the next character of the line drawn on `canvas` in "Courier New"
// at x = (outer width div 2) - 230 + 13 * CreditPos, y = outer height - 50, in
// client coordinates, for the window's outer size `outerSize` (frame and
// caption included); after the 32nd the first again in a new red.
//   800 x 600, CreditPos 0 -> 1: "G" at (183, 550)
void DrawCreditTick(TCanvas& canvas, QSize outerSize);
