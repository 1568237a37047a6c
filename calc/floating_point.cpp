// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/floating_point.h"

#include <cfenv>

// Resets the calling thread's rounding direction, then its exception flags.
void SetUpFloatingPoint() {
    std::fesetround(FE_TONEAREST);
    // Flags are sticky: earlier ones would otherwise stay raised.
    std::feclearexcept(FE_ALL_EXCEPT);
}
