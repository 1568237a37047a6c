// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/floating_point.h"

#include <cfenv>

#include "calc/x87.h"

void SetUpFloatingPoint() {
    // SSE arithmetic (doubles outside the extended steps) rounds to nearest too.
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
    x87::SetControlWord(x87::kProgramControlWord);
}
