// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/soft_extended.h"

#include "calc/x87.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

using u128 = unsigned __int128;

// An exact intermediate result: a 192-bit integer times 2^unit.
struct Wide {
    std::uint64_t limb[3] = {0, 0, 0};  // least significant first
    int unit = 0;

    int BitLength() const {
        for (int i = 2; i >= 0; --i) {
            if (limb[i] != 0) {
                return 64 * i + 64 - std::countl_zero(limb[i]);
            }
        }
        return 0;
    }
    bool Bit(int position) const {
        return position >= 0 && position < 192 &&
               ((limb[position / 64] >> (position % 64)) & 1) != 0;
    }
    // Any bit below `position` set?
    bool AnyBelow(int position) const {
        if (position <= 0) {
            return false;
        }
        if (position >= 192) {
            return BitLength() != 0;
        }
        const int whole = position / 64, partial = position % 64;
        for (int i = 0; i < whole; ++i) {
            if (limb[i] != 0) {
                return true;
            }
        }
        return partial != 0 && (limb[whole] << (64 - partial)) != 0;
    }
    // The 64 bits from `position` up (position >= 0).
    std::uint64_t Bits64From(int position) const {
        if (position >= 192) {
            return 0;
        }
        const int index = position / 64, offset = position % 64;
        std::uint64_t result = limb[index] >> offset;
        if (offset != 0 && index + 1 < 3) {
            result |= limb[index + 1] << (64 - offset);
        }
        return result;
    }
};

// Rounds an exact result to the extended format: 64 significant bits, or
// fewer below the normal range, to nearest with ties to even.
bool Round(const Wide& exact, SoftExtended& out) {
    const int length = exact.BitLength();
    if (length == 0) {
        out = {};
        return true;
    }
    const int leading = exact.unit + length - 1;  // exponent of the leading bit
    // Weight of the significand's last bit: 2^(leading - 63), but never finer
    // than that of the smallest subnormal.
    const int lastBit =
        leading - 63 > kMinNormalExponent - 63 ? leading - 63 : kMinNormalExponent - 63;
    const int dropped = lastBit - exact.unit;  // low bits of `exact` that do not fit
    std::uint64_t kept;
    if (dropped <= 0) {
        kept = exact.Bits64From(0) << -dropped;
    } else {
        kept = exact.Bits64From(dropped);
        const bool roundBit = exact.Bit(dropped - 1);
        const bool sticky = exact.AnyBelow(dropped - 1);
        if (roundBit && (sticky || (kept & 1) != 0)) {
            ++kept;
            if (kept == 0) {  // carried out of 64 bits
                kept = std::uint64_t{1} << 63;
                return out = {kept, lastBit + 64}, lastBit + 64 <= kMaxExponent;
            }
        }
    }
    if (kept == 0) {
        out = {};
        return true;
    }
    // Normal when the top bit is set (a subnormal may round up into it).
    const int exponent = (kept >> 63) != 0 ? lastBit + 63 : kMinNormalExponent;
    out = {kept, exponent};
    return exponent <= kMaxExponent;
}

// 128-by-64 division step; `high` must be below `divisor`.
inline std::uint64_t DivideStep(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                std::uint64_t& remainder) {
    std::uint64_t quotient;
    asm("divq %[divisor]"
        : "=a"(quotient), "=d"(remainder)
        : "a"(low), "d"(high), [divisor] "r"(divisor));
    return quotient;
}

SoftExtended Normalized(SoftExtended value) {
    const int shift = std::countl_zero(value.significand);
    return {value.significand << shift, value.exponent - shift};
}

// (high * 2^64 + low) / d for high < d; returns the quotient, sets the remainder.
inline std::uint64_t DivideTwoByOne(std::uint64_t high, std::uint64_t low,
                                    const SoftDivisor& divisor, std::uint64_t& remainder) {
    const u128 estimate =
        static_cast<u128>(divisor.v) * high + ((static_cast<u128>(high) << 64) | low);
    auto quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
    std::uint64_t r = low - quotient * divisor.d;
    if (r > static_cast<std::uint64_t>(estimate)) {
        --quotient;
        r += divisor.d;
    }
    if (r >= divisor.d) {
        ++quotient;
        r -= divisor.d;
    }
    remainder = r;
    return quotient;
}

// Finishes a result whose exponent lies in the normal range: rounds to
// nearest, ties to even. False when it overflows.
bool FinishNormal(std::uint64_t significand, bool roundBit, bool sticky, int exponent,
                  SoftExtended& out) {
    if (roundBit && (sticky || (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    out = {significand, exponent};
    return exponent <= kMaxExponent;
}

// n / d for normalized significands (value exponents nExponent, dExponent)
// through the divisor's reciprocal. The quotient n / d lies in [1/2, 2): with
// one more bit than the significand when it is at least 1, and one bit short
// when below 1, which the remainder supplies. False when the result would be
// subnormal (or overflows); `out` is then undefined.
bool DivideNormalized(std::uint64_t n, int nExponent, const SoftDivisor& d, int dExponent,
                      SoftExtended& out) {
    const bool atLeastOne = n >= d.d;
    std::uint64_t remainder;
    const std::uint64_t low = DivideTwoByOne(atLeastOne ? n - d.d : n, 0, d, remainder);
    int exponent = nExponent - dExponent;
    std::uint64_t significand;
    bool roundBit, sticky;
    if (atLeastOne) {  // quotient 1:low
        significand = (std::uint64_t{1} << 63) | (low >> 1);
        roundBit = (low & 1) != 0;
        sticky = remainder != 0;
    } else {
        significand = low;
        --exponent;
        roundBit = remainder >= d.d - remainder;  // 2 * remainder >= d
        sticky = roundBit ? remainder != d.d - remainder : remainder != 0;
    }
    if (exponent < kMinNormalExponent) {
        return false;
    }
    return FinishNormal(significand, roundBit, sticky, exponent, out);
}

constexpr auto kFivePowers = [] {
    std::array<SoftDivisor, 28> powers{};
    std::uint64_t power = 1;
    for (std::size_t k = 0; k < powers.size(); ++k) {
        powers[k] = MakeSoftDivisor(power);
        power *= 5;
    }
    return powers;
}();

}  // namespace

SoftExtended SoftFromInteger(std::uint64_t value) {
    if (value == 0) {
        return {};
    }
    return Normalized({value, 63});
}

SoftExtended SoftFromLongDouble(long double value) {
    std::uint64_t significand;
    std::uint16_t biased;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&biased, reinterpret_cast<const char*>(&value) + 8, 2);
    biased &= 0x7FFF;
    if (significand == 0) {
        return {};
    }
    return {significand, biased == 0 ? kMinNormalExponent : biased - 16383};
}

long double SoftToLongDouble(SoftExtended value) {
    if (value.significand == 0) {
        return 0.0L;
    }
    const int scale = value.exponent - 63;  // value = significand * 2^scale
    if ((value.significand >> 63) != 0 && scale >= -1022 && scale <= 1023 &&
        (x87::ControlWord() & x87::kPrecisionBits) == x87::kPrecisionExtended) {
        // Two exact integer loads and exact multiplications by powers of two:
        // faster than reloading the ten bytes stored in two pieces, which
        // stalls store forwarding. Exact only with the 64-bit significand.
        const auto high =
            static_cast<long double>(static_cast<std::int64_t>(value.significand >> 32));
        const auto low =
            static_cast<long double>(static_cast<std::int64_t>(value.significand & 0xFFFFFFFF));
        const std::uint64_t powerBits = static_cast<std::uint64_t>(scale + 1023) << 52;
        double power;
        std::memcpy(&power, &powerBits, sizeof power);
        return (high * 0x1p32L + low) * power;
    }
    const std::uint16_t biased =
        (value.significand >> 63) != 0 ? static_cast<std::uint16_t>(value.exponent + 16383) : 0;
    long double result;
    std::memcpy(&result, &value.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&result) + 8, &biased, 2);
    return result;
}

bool SoftMultiply(SoftExtended& a, SoftExtended b) {
    if (a.significand == 0 || b.significand == 0) {
        a = {};
        return true;
    }
    const u128 product = static_cast<u128>(a.significand) * b.significand;
    const int exponent = a.exponent + b.exponent;
    if ((a.significand >> 63) != 0 && (b.significand >> 63) != 0 &&
        exponent >= kMinNormalExponent) {
        // Normal operands: the product has 127 or 128 bits.
        const auto high = static_cast<std::uint64_t>(product >> 64);
        const auto low = static_cast<std::uint64_t>(product);
        if ((high >> 63) != 0) {
            return FinishNormal(high, (low >> 63) != 0, (low << 1) != 0, exponent + 1, a);
        }
        return FinishNormal((high << 1) | (low >> 63), ((low >> 62) & 1) != 0, (low << 2) != 0,
                            exponent, a);
    }
    Wide exact;
    exact.limb[0] = static_cast<std::uint64_t>(product);
    exact.limb[1] = static_cast<std::uint64_t>(product >> 64);
    exact.unit = (a.exponent - 63) + (b.exponent - 63);
    return Round(exact, a);
}

bool SoftDivide(SoftExtended& a, SoftExtended b) {
    if (a.significand == 0) {
        return true;
    }
    const SoftExtended n = Normalized(a), d = Normalized(b);
    // n * 2^shift * 2^64 / d, with shift 64 when n < d and 63 otherwise, so the
    // first step's quotient fills exactly 64 bits.
    const int shift = n.significand < d.significand ? 64 : 63;
    const std::uint64_t high = shift == 64 ? n.significand : n.significand >> 1;
    const std::uint64_t low = shift == 64 ? 0 : n.significand << 63;
    std::uint64_t remainder;
    const std::uint64_t q1 = DivideStep(high, low, d.significand, remainder);
    const std::uint64_t q0 = DivideStep(remainder, 0, d.significand, remainder);
    Wide exact;
    // The remainder only decides ties; as a sticky bit far below the rounding
    // position it acts the same.
    exact.limb[0] = q0 | (remainder != 0 ? 1 : 0);
    exact.limb[1] = q1;
    exact.unit = -shift - 64 + (n.exponent - 63) - (d.exponent - 63);
    return Round(exact, a);
}

bool SoftMultiplyByTenAndAdd(SoftExtended& a, unsigned digit) {
    if (!SoftMultiply(a, SoftFromInteger(10))) {
        return false;
    }
    if (digit == 0) {
        return true;
    }
    if (a.significand == 0) {
        a = SoftFromInteger(digit);
        return true;
    }
    const int unit = a.exponent - 63;  // weight of the significand's last bit
    if (unit > 64) {
        // The digit lies wholly below the rounding bit: nothing changes.
        return true;
    }
    // The exact sum, as an integer times 2^min(unit, 0).
    const int low = unit < 0 ? unit : 0;
    if (low < -60) {
        std::abort();  // callers hand over values of at least 2^60
    }
    const u128 shifted = static_cast<u128>(a.significand) << (unit - low);
    const u128 sum = shifted + (static_cast<u128>(digit) << -low);
    Wide exact;
    exact.limb[0] = static_cast<std::uint64_t>(sum);
    exact.limb[1] = static_cast<std::uint64_t>(sum >> 64);
    exact.limb[2] = sum < shifted ? 1 : 0;
    exact.unit = low;
    return Round(exact, a);
}

long double SoftDivideByPowerOfTen(std::uint64_t digits, int places) {
    if (digits == 0) {
        return 0.0L;
    }
    // digits / 10^k = (digits / 5^k) * 2^-k; the quotient stays far inside
    // the normal range.
    const SoftDivisor& divisor = kFivePowers[places];
    const SoftExtended n = SoftFromInteger(digits);
    SoftExtended quotient;
    DivideNormalized(n.significand, n.exponent, divisor, 63 - divisor.shift, quotient);
    quotient.exponent -= places;
    return SoftToLongDouble(quotient);
}

bool SoftDivide(SoftExtended& a, const SoftExtended& b, const SoftDivisor& reciprocal) {
    if (a.significand == 0) {
        return true;
    }
    if ((a.significand >> 63) != 0 &&
        DivideNormalized(a.significand, a.exponent, reciprocal, b.exponent, a)) {
        return true;
    }
    return SoftDivide(a, b);
}
