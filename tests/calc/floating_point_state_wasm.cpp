// SPDX-License-Identifier: GPL-3.0-or-later
// WebAssembly rounds to nearest only and keeps no exception flags.
#include <cfenv>

#include "floating_point_state.h"

FloatingPointState CurrentFloatingPointState() {
    return {{unsigned(std::fegetround()), 0, 0, 0}};
}

void ClearFloatingPointFlags() {}

int DivideByZeroFlag() {
    return 0;
}

bool SetShortPrecision() {
    return false;
}

void RestorePrecision() {}
