// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/power_of_ten.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

constexpr Extended Power(std::uint16_t biasedExponent, std::uint64_t significand) {
    return Extended::FromFields(false, biasedExponent, significand);
}

}  // namespace

// The nearest extended values, ties to even, written out as their fields
// (computed once in exact integer arithmetic; the tests check each).
constexpr Extended kPowerOfTen[32] = {
    Power(0x3FFF, 0x8000000000000000),  // 10^0
    Power(0x4002, 0xA000000000000000),  // 10^1
    Power(0x4005, 0xC800000000000000),  // 10^2
    Power(0x4008, 0xFA00000000000000),  // 10^3
    Power(0x400C, 0x9C40000000000000),  // 10^4
    Power(0x400F, 0xC350000000000000),  // 10^5
    Power(0x4012, 0xF424000000000000),  // 10^6
    Power(0x4016, 0x9896800000000000),  // 10^7
    Power(0x4019, 0xBEBC200000000000),  // 10^8
    Power(0x401C, 0xEE6B280000000000),  // 10^9
    Power(0x4020, 0x9502F90000000000),  // 10^10
    Power(0x4023, 0xBA43B74000000000),  // 10^11
    Power(0x4026, 0xE8D4A51000000000),  // 10^12
    Power(0x402A, 0x9184E72A00000000),  // 10^13
    Power(0x402D, 0xB5E620F480000000),  // 10^14
    Power(0x4030, 0xE35FA931A0000000),  // 10^15
    Power(0x4034, 0x8E1BC9BF04000000),  // 10^16
    Power(0x4037, 0xB1A2BC2EC5000000),  // 10^17
    Power(0x403A, 0xDE0B6B3A76400000),  // 10^18
    Power(0x403E, 0x8AC7230489E80000),  // 10^19
    Power(0x4041, 0xAD78EBC5AC620000),  // 10^20
    Power(0x4044, 0xD8D726B7177A8000),  // 10^21
    Power(0x4048, 0x878678326EAC9000),  // 10^22
    Power(0x404B, 0xA968163F0A57B400),  // 10^23
    Power(0x404E, 0xD3C21BCECCEDA100),  // 10^24
    Power(0x4052, 0x84595161401484A0),  // 10^25
    Power(0x4055, 0xA56FA5B99019A5C8),  // 10^26
    Power(0x4058, 0xCECB8F27F4200F3A),  // 10^27
    Power(0x405C, 0x813F3978F8940984),  // 10^28
    Power(0x405F, 0xA18F07D736B90BE5),  // 10^29
    Power(0x4062, 0xC9F2C9CD04674EDF),  // 10^30
    Power(0x4065, 0xFC6F7C4045812296),  // 10^31
};

constexpr Extended kPowerOfTen32[16] = {
    Power(0x3FFF, 0x8000000000000000),  // 10^0
    Power(0x4069, 0x9DC5ADA82B70B59E),  // 10^32
    Power(0x40D3, 0xC2781F49FFCFA6D5),  // 10^64
    Power(0x413D, 0xEFB3AB16C59B14A3),  // 10^96
    Power(0x41A8, 0x93BA47C980E98CE0),  // 10^128
    Power(0x4212, 0xB616A12B7FE617AA),  // 10^160
    Power(0x427C, 0xE070F78D3927556B),  // 10^192
    Power(0x42E7, 0x8A5296FFE33CC930),  // 10^224
    Power(0x4351, 0xAA7EEBFB9DF9DE8E),  // 10^256
    Power(0x43BB, 0xD226FC195C6A2F8C),  // 10^288
    Power(0x4426, 0x81842F29F2CCE376),  // 10^320
    Power(0x4490, 0x9FA42700DB900AD2),  // 10^352
    Power(0x44FA, 0xC4C5E310AEF8AA17),  // 10^384
    Power(0x4564, 0xF28A9C07E9B09C59),  // 10^416
    Power(0x45CF, 0x957A4AE1EBF7F3D4),  // 10^448
    Power(0x4639, 0xB83ED8DC0795A262),  // 10^480
};

constexpr Extended kPowerOfTen512[10] = {
    Power(0x3FFF, 0x8000000000000000),  // 10^0
    Power(0x46A3, 0xE319A0AEA60E91C7),  // 10^512
    Power(0x4D48, 0xC976758681750C17),  // 10^1024
    Power(0x53ED, 0xB2B8353B3993A7E4),  // 10^1536
    Power(0x5A92, 0x9E8B3B5DC53D5DE5),  // 10^2048
    Power(0x6137, 0x8CA554C020A1F0A6),  // 10^2560
    Power(0x67DB, 0xF9895D25D88B5A8B),  // 10^3072
    Power(0x6E80, 0xDD5DC8A2BF27F3F8),  // 10^3584
    Power(0x7525, 0xC46052028A20979B),  // 10^4096
    Power(0x7BCA, 0xAE3511626ED559F0),  // 10^4608
};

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
    const unsigned long long m =
        x < 0 ? 0 - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x);
    if (m >= 5120) {
        if (x < 0) {
            return Extended();
        }
        std::abort();  // no caller scales up that far
    }
    if (x > 0) {
        a = a * kPowerOfTen[m % 32];
        if (m >= 32) {
            const unsigned k = (m / 32) % 16;
            const auto j = static_cast<unsigned>(m / 512);  // m < 5120, checked above
            a = k != 0 ? a * kPowerOfTen32[k] : a;
            a = j != 0 ? a * kPowerOfTen512[j] : a;
        }
        return a;
    }
    const Divisors& divisors = PreparedDivisors();
    a = a / divisors.small[m % 32];
    if (m >= 32) {
        const unsigned k = (m / 32) % 16;
        const auto j = static_cast<unsigned>(m / 512);
        a = k != 0 ? a / divisors.times32[k] : a;
        a = j != 0 ? a / divisors.times512[j] : a;
    }
    return a;
}
