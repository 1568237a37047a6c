// SPDX-License-Identifier: GPL-3.0-or-later
#include <cfenv>
#include <cstdint>

#include "floating_point_state.h"

namespace {

std::uint16_t ControlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

void SetControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word) : "memory");
}

std::uint16_t savedControlWord = 0x037F;

}  // namespace

// Only the six exception flags of the status word are kept; its condition codes and stack top
// change in ordinary arithmetic.
FloatingPointState CurrentFloatingPointState() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=am"(status) : : "memory");
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    return {{ControlWord(), status & 0x3Fu, mxcsr, unsigned(std::fegetround())}};
}

// fnclex also clears the x87's denormal-operand flag, which FE_ALL_EXCEPT need not include.
void ClearFloatingPointFlags() {
    asm volatile("fnclex" : : : "memory");
    std::feclearexcept(FE_ALL_EXCEPT);
}

int DivideByZeroFlag() {
    return FE_DIVBYZERO;
}

// Replaces the precision bits only, so 0x037F becomes 0x027F. There is one saved word: a second
// call before RestorePrecision would overwrite it with the shortened mode.
bool SetShortPrecision() {
    savedControlWord = ControlWord();
    SetControlWord(static_cast<std::uint16_t>((savedControlWord & ~0x0300u) | 0x0200u));
    return true;
}

void RestorePrecision() {
    SetControlWord(savedControlWord);
}
