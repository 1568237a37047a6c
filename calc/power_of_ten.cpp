// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/power_of_ten.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

// The same constants made ready to divide by, once, at the first division.
struct Divisors {
    template <std::size_t N, std::size_t... I>
    static std::array<ExtendedDivisor, N> Of(const Extended (&table)[N],
                                             std::index_sequence<I...>) {
        return {ExtendedDivisor(table[I])...};
    }
    template <std::size_t N>
    static std::array<ExtendedDivisor, N> Of(const Extended (&table)[N]) {
        return Of(table, std::make_index_sequence<N>());
    }

    std::array<ExtendedDivisor, 32> small = Of(kPowerOfTen);
    // Slot 0 here and in times512 only keeps the indices aligned with the tables; the scaling
    // skips it.
    std::array<ExtendedDivisor, 16> times32 = Of(kPowerOfTen32);
    std::array<ExtendedDivisor, 10> times512 = Of(kPowerOfTen512);
};

const Divisors& PreparedDivisors() {
    static const Divisors divisors;
    return divisors;
}

}  // namespace

Extended ScaleByPowerOfTen(Extended a, long long x) {
    if (x == 0) {
        return a;
    }
    // Negating after the cast to unsigned keeps the smallest long long well defined: its magnitude
    // comes out as 2^63.
    const unsigned long long m =
        x < 0 ? 0 - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x);
    // This bound keeps m / 512 at 9 or below, the last index of the 512 tables.
    if (m >= 5120) {
        if (x < 0) {
            return Extended();
        }
        std::abort();  // no caller scales up that far
    }
    if (x > 0) {
        // For x = 1000 the three indices are 8, 15 and 1: 8 + 32 * 15 + 512 * 1.
        a = a * kPowerOfTen[m % 32];
        if (m >= 32) {
            const unsigned k = (m / 32) % 16;
            const auto j = static_cast<unsigned>(m / 512);  // m < 5120, checked above
            if (k != 0) {
                a = a * kPowerOfTen32[k];
            }
            if (j != 0) {
                a = a * kPowerOfTen512[j];
            }
        }
        return a;
    }
    const Divisors& divisors = PreparedDivisors();
    // Negative powers of ten have no exact binary form, so the code divides by positive ones. A
    // multiple of 32 picks 10^0 here, which leaves the value unchanged.
    a = a / divisors.small[m % 32];
    if (m >= 32) {
        const unsigned k = (m / 32) % 16;
        const auto j = static_cast<unsigned>(m / 512);
        if (k != 0) {
            a = a / divisors.times32[k];
        }
        if (j != 0) {
            a = a / divisors.times512[j];
        }
    }
    return a;
}
