// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/narrowing.h"

#include "calc/errors.h"

namespace {

// The smallest magnitude that no longer rounds to a finite double: DBL_MAX
// plus half a unit in its last place, 2^1024 - 2^970 (a tie, which rounds to
// even, that is up).
constexpr Extended kDoubleOverflowThreshold =
    Extended::FromFields(false, 0x43FE, 0xFFFFFFFFFFFFFC00);

}  // namespace

double NarrowToDouble(Extended value) {
    if (!value.IsFinite() && !value.IsInfinite()) {
        throw EInvalidOp(u"Invalid floating point operation");
    }
    if (value.Abs() >= kDoubleOverflowThreshold) {
        throw EOverflow(u"Floating point overflow");
    }
    const ExtendedEnvironment
        environment;  // a rounding store's inexact and underflow flags stay here
    return value.ToDouble();
}
