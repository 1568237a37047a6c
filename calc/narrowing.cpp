// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/narrowing.h"

#include <cmath>

#include "calc/errors.h"

namespace {

// The largest magnitude that still rounds to a finite double: DBL_MAX plus
// half a unit in its last place, 2^1024 - 2^970 (a tie, which rounds to even,
// that is up).
constexpr long double kDoubleOverflowThreshold = 0x1.fffffffffffff8p1023L;

}  // namespace

double NarrowToDouble(long double value) {
    if (std::fabs(value) >= kDoubleOverflowThreshold) {
        throw EOverflow(u"Floating point overflow");
    }
    return static_cast<double>(value);
}
