// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The significant digits that the general format writes for a value.

#include <cstdint>

#include "calc/extended.h"

// The digit string D as an integer, and the decimal exponent E that places it:
// the rounded magnitude is 0.D * 10^E.
struct DecimalDigits {
    std::uint64_t digits;  // 1 to 15 digits, neither the first nor the last zero
    int count;             // how many digits D has
    int exponent;          // E
    bool operator==(const DecimalDigits&) const = default;
};

// For a positive, finite, normal extended value: eighteen digits from one
// scaling by 10^(18 - E) in the extended format, rounded to an integer (ties
// to even), then to fifteen digits half up on the digit string, trailing
// zeros dropped.
//   40 -> {4, 1, 2}   0.5 -> {5, 1, 0}   1000000000000005 -> {100000000000001, 15, 16}
//   999999999999999.5 -> {1, 1, 16}   0.00001 -> {1, 1, -4}
// Raises no flag the caller can see.
DecimalDigits FifteenDigits(Extended magnitude);
