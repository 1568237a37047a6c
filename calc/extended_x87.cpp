// SPDX-License-Identifier: GPL-3.0-or-later
// The extended arithmetic on the x87 unit, whose own format it is. The only
// file that knows the unit: its control word, its status word, and that its
// long double is the 80-bit format laid out as Extended's two fields.

#include <cstring>
#include <limits>

#include "calc/extended.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");

namespace {

// Control word: every exception masked, 64-bit significand, round to nearest.
constexpr std::uint16_t kProgramControlWord = 0x037F;
constexpr std::uint16_t kReportedFlags =
    kInvalidOperation | kZeroDivide | kOverflow | kUnderflow | kInexact;

long double Load(Extended x) {
    // The significand, then sign and exponent: the unit's ten bytes in memory.
    const std::uint64_t significand = x.Significand();
    const std::uint16_t signAndExponent =
        static_cast<std::uint16_t>((x.Negative() ? 0x8000u : 0u) | x.BiasedExponent());
    long double value = 0;
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, 2);
    return value;
}

Extended Store(long double value) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return Extended::FromFields((signAndExponent & 0x8000u) != 0,
                                static_cast<std::uint16_t>(signAndExponent & 0x7FFFu), significand);
}

std::uint16_t ControlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

void SetControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word) : "memory");
}

std::uint16_t StatusWord() {
    std::uint16_t word;
    asm volatile("fnstsw %0" : "=am"(word) : : "memory");
    return word;
}

// Sets the exception flags of the status word to exactly `flags` (the six
// of them, the denormal-operand flag included).
void SetExceptionFlags(std::uint16_t flags) {
    asm volatile("fnclex" : : : "memory");
    if (flags == 0) {
        return;
    }
    // The status word can only be written whole, with the environment.
    struct {
        std::uint32_t control, status, tag, rest[4];
    } environment;
    asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
    environment.status |= flags;
    asm volatile("fldenv %0" : : "m"(environment) : "memory");
}

}  // namespace

Extended Extended::FromDouble(double value) {
    // An x87 load, which quiets a signalling NaN.
    return Store(static_cast<long double>(value));
}

double Extended::ToDouble() const {
    return static_cast<double>(Load(*this));
}

// Each operation is a function of its own, called from other files: the
// compiler cannot fold it or move it out of its environment.
Extended operator+(Extended a, Extended b) {
    return Store(Load(a) + Load(b));
}

Extended operator-(Extended a, Extended b) {
    return Store(Load(a) - Load(b));
}

Extended operator*(Extended a, Extended b) {
    return Store(Load(a) * Load(b));
}

Extended operator/(Extended a, Extended b) {
    return Store(Load(a) / Load(b));
}

// The unit divides by the value itself; there is nothing to work out before.
ExtendedDivisor::ExtendedDivisor(Extended value) : value_(value) {}

Extended operator/(Extended a, const ExtendedDivisor& b) {
    return Store(Load(a) / Load(b.value_));
}

ExtendedEnvironment::ExtendedEnvironment() {
    const std::uint16_t control = ControlWord();
    const std::uint16_t flags = StatusWord() & 0x3Fu;
    saved_ = static_cast<std::uint32_t>(control) << 16 | flags;
    if (flags != 0) {
        asm volatile("fnclex" : : : "memory");
    }
    if (control != kProgramControlWord) {
        SetControlWord(kProgramControlWord);
    }
}

ExtendedEnvironment::~ExtendedEnvironment() {
    const auto control = static_cast<std::uint16_t>(saved_ >> 16);
    const auto flags = static_cast<std::uint16_t>(saved_ & 0x3Fu);
    if ((StatusWord() & 0x3Fu) != flags) {
        SetExceptionFlags(flags);
    }
    if (control != kProgramControlWord) {
        SetControlWord(control);
    }
}

unsigned ExtendedEnvironment::Raised() const {
    return StatusWord() & kReportedFlags;
}
