// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floating-point state that the number conversion must leave as it
// found it: the rounding mode and the exception flags, and where the
// processor has an x87 unit also its control word (precision) and its
// denormal-operand flag, and SSE's control and status register.

#include <array>

struct FloatingPointState {
    std::array<unsigned, 4> words;
    bool operator==(const FloatingPointState&) const = default;
};

FloatingPointState CurrentFloatingPointState();

// No exception flag raised, the x87's denormal-operand flag included.
void ClearFloatingPointFlags();

// A flag a caller may have raised before a conversion: FE_DIVBYZERO, or 0
// where the processor keeps no floating-point flags (WebAssembly).
int DivideByZeroFlag();

// A caller's mode the conversions must not depend on: the 53-bit significand
// of the x87's precision control. False where the processor has no such mode.
bool SetShortPrecision();
void RestorePrecision();
