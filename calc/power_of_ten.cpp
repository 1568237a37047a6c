// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/power_of_ten.h"

#include <array>
#include <cstdlib>

#include "calc/soft_extended.h"

// Decimal literals: the compiler rounds each to the nearest extended value.
const long double kPowerOfTen[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};

const long double kPowerOfTen32[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};

const long double kPowerOfTen512[10] = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};

long double ScaleByPowerOfTen(long double a, long long x) {
    if (x == 0) {
        return a;
    }
    const unsigned long long m = x < 0 ? -static_cast<unsigned long long>(x) : x;
    if (m >= 5120) {
        if (x < 0) {
            return 0.0L;
        }
        std::abort();  // no caller scales up that far
    }
    const unsigned k = (m / 32) % 16;
    const auto j = static_cast<unsigned>(m / 512);  // m < 5120, checked above
    if (x > 0) {
        a *= kPowerOfTen[m % 32];
        if (k != 0) {
            a *= kPowerOfTen32[k];
        }
        if (j != 0) {
            a *= kPowerOfTen512[j];
        }
    } else {
        a /= kPowerOfTen[m % 32];
        if (k != 0) {
            a /= kPowerOfTen32[k];
        }
        if (j != 0) {
            a /= kPowerOfTen512[j];
        }
    }
    return a;
}

namespace {

// A table constant for the integer arithmetic, with its reciprocal.
struct SoftPower {
    SoftExtended value;
    SoftDivisor reciprocal;
};

template <std::size_t N>
std::array<SoftPower, N> ToSoft(const long double (&table)[N]) {
    std::array<SoftPower, N> soft;
    for (std::size_t i = 0; i < N; ++i) {
        soft[i].value = SoftFromLongDouble(table[i]);
        soft[i].reciprocal = MakeSoftDivisor(soft[i].value.significand);
    }
    return soft;
}

// Dynamic initialisation is safe: the tables above are constant-initialised.
const auto powers = ToSoft(kPowerOfTen);
const auto powers32 = ToSoft(kPowerOfTen32);
const auto powers512 = ToSoft(kPowerOfTen512);

}  // namespace

bool SoftScaleByPowerOfTen(SoftExtended& a, long long x) {
    if (x == 0) {
        return true;
    }
    const unsigned long long m = x < 0 ? -static_cast<unsigned long long>(x) : x;
    if (m >= 5120) {
        if (x < 0) {
            a = {};
            return true;
        }
        std::abort();  // no caller scales up that far
    }
    const unsigned k = (m / 32) % 16;
    const auto j = static_cast<unsigned>(m / 512);  // m < 5120, checked above
    auto step = [&a, x](const SoftPower& power) {
        return x > 0 ? SoftMultiply(a, power.value) : SoftDivide(a, power.value, power.reciprocal);
    };
    return step(powers[m % 32]) && (k == 0 || step(powers32[k])) && (j == 0 || step(powers512[j]));
}
