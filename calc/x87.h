// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Direct access to the x87 unit, whose 80-bit format carries every extended
// step of the calculation. Private to calc/.

#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");

namespace x87 {

// Control word: all six exceptions masked, 64-bit significand, round to nearest.
constexpr std::uint16_t kProgramControlWord = 0x037F;
constexpr std::uint16_t kModeBits = 0x0F3F;  // precision, rounding, exception masks
constexpr std::uint16_t kExceptionFlags = 0x003F;
constexpr std::uint16_t kPrecisionBits = 0x0300;
constexpr std::uint16_t kPrecisionExtended = 0x0300;

inline std::uint16_t ControlWord() {
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}

inline void SetControlWord(std::uint16_t cw) {
    asm volatile("fldcw %0" : : "m"(cw) : "memory");
}

inline std::uint16_t StatusWord() {
    std::uint16_t sw;
    asm volatile("fnstsw %0" : "=am"(sw) : : "memory");
    return sw;
}

inline void ClearExceptions() {
    asm volatile("fnclex" : : : "memory");
}

}  // namespace x87
