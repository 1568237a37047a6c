// SPDX-License-Identifier: GPL-3.0-or-later
#include <cfenv>

#include "floating_point_state.h"

// Reads the state through the standard library alone; the two unused words stay zero, so they
// never affect a comparison.
FloatingPointState CurrentFloatingPointState() {
    return {{unsigned(std::fegetround()), unsigned(std::fetestexcept(FE_ALL_EXCEPT)), 0, 0}};
}

void ClearFloatingPointFlags() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

int DivideByZeroFlag() {
    return FE_DIVBYZERO;
}

bool SetShortPrecision() {
    return false;
}

void RestorePrecision() {}
