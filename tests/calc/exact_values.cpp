// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_values.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <stdexcept>
#include <string>

// Does exact arithmetic on non-negative integers kept as 32-bit limbs, and uses it to round ratios
// and decimal texts to Extended values and to compare them with powers of ten. A decimal text
// becomes an integer times a power of ten, then a numerator and a denominator, whose quotient is
// worked out bit by bit and rounded once. The number operations rely on a shared invariant: at
// least one limb, and no zero limb on top unless the number is zero. The remaining functions step,
// compare or print the fields of an Extended.
BigNumber::BigNumber(std::uint64_t value)
    : limbs_{std::uint32_t(value), std::uint32_t(value >> 32)} {
    Trim();
}

// 5^13 is the largest power of five that fits one limb, so n = 30 takes two big steps and four
// single ones. An n of zero gives 1.
BigNumber BigNumber::PowerOfFive(int n) {
    BigNumber result(1);
    for (; n >= 13; n -= 13) {
        result.Multiply(std::uint32_t{1220703125});  // 5^13
    }
    for (; n > 0; --n) {
        result.Multiply(std::uint32_t{5});
    }
    return result;
}

// 10^n = 5^n * 2^n, so the twos cost just a shift. n must not be negative.
BigNumber BigNumber::PowerOfTen(int n) {
    BigNumber result = PowerOfFive(n);
    result.ShiftLeft(n);
    return result;
}

void BigNumber::Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 stays under 2^64.
        carry += std::uint64_t(limb) * factor;
        limb = std::uint32_t(carry);
        carry >>= 32;
    }
    if (carry != 0) {
        limbs_.push_back(std::uint32_t(carry));
    }
    // A factor of zero leaves a row of zero limbs, which must shrink to one.
    Trim();
}

void BigNumber::ShiftLeft(int bits) {
    // Zero must stay a single limb; IsZero and Compare depend on it.
    if (IsZero()) {
        return;
    }
    limbs_.insert(limbs_.begin(), std::size_t(bits / 32), 0);
    // Whole limbs are already in place: a shift by 37 inserts one limb and leaves 5 bits. The
    // guard also avoids a shift by 32, undefined for a 32-bit limb.
    if (bits % 32 != 0) {
        limbs_.push_back(0);
        // From the top down, so that each limb takes its low bits from a neighbour not yet
        // shifted.
        for (std::size_t i = limbs_.size() - 1; i > 0; --i) {
            limbs_[i] = (limbs_[i] << (bits % 32)) | (limbs_[i - 1] >> (32 - bits % 32));
        }
        limbs_[0] <<= bits % 32;
    }
    Trim();
}

void BigNumber::Add(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < limbs_.size() && carry != 0; ++i) {
        carry += limbs_[i];
        limbs_[i] = std::uint32_t(carry);
        carry >>= 32;
    }
    if (carry != 0) {
        limbs_.push_back(std::uint32_t(carry));
    }
}

void BigNumber::Multiply(const BigNumber& factor) {
    // A separate buffer keeps both operands intact while they are read, so a number may be
    // multiplied by itself.
    std::vector<std::uint32_t> product(limbs_.size() + factor.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < factor.limbs_.size(); ++j) {
            carry += std::uint64_t(limbs_[i]) * factor.limbs_[j] + product[i + j];
            product[i + j] = std::uint32_t(carry);
            carry >>= 32;
        }
        // Earlier rows end below this limb, so the carry is stored, not added.
        product[i + factor.limbs_.size()] = std::uint32_t(carry);
    }
    limbs_ = std::move(product);
    Trim();
}

void BigNumber::Subtract(const BigNumber& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t difference = std::int64_t(limbs_[i]) - borrow;
        if (i < b.limbs_.size()) {
            difference -= b.limbs_[i];
        }
        // The difference is at least -2^32, so a borrow of one limb makes it non-negative again.
        // With b <= *this nothing is left to borrow after the top limb.
        borrow = difference < 0 ? 1 : 0;
        limbs_[i] = std::uint32_t(difference + (borrow << 32));
    }
    Trim();
}

// Zero has length 0; 2^32, held as the limbs {0, 1}, has 32 + 1 = 33.
int BigNumber::BitLength() const {
    int length = 32 * int(limbs_.size() - 1);
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) {
        ++length;
    }
    return length;
}

bool BigNumber::IsZero() const {
    return limbs_.size() == 1 && limbs_[0] == 0;
}

int Compare(const BigNumber& a, const BigNumber& b) {
    // More limbs mean a larger number only because the top limb of a longer one is never zero.
    if (a.limbs_.size() != b.limbs_.size()) {
        return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    }
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
    }
    return 0;
}

void BigNumber::Trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) {
        limbs_.pop_back();
    }
}

namespace {

constexpr int kMinExponent = 1 - Extended::kBias;  // of the smallest normal value
constexpr int kMaxExponent = Extended::kBias;      // of the largest

// n vs d * 2^exponent.
int CompareScaled(const BigNumber& n, const BigNumber& d, int exponent) {
    // The power of two goes to whichever side keeps both integers: n against d * 2^-3 becomes 8n
    // against d.
    BigNumber left = n, right = d;
    if (exponent >= 0) {
        right.ShiftLeft(exponent);
    } else {
        left.ShiftLeft(-exponent);
    }
    return Compare(left, right);
}

}  // namespace

Extended NearestToRatio(bool negative, BigNumber n, BigNumber d) {
    if (n.IsZero()) {
        return Extended::FromFields(negative, 0, 0);
    }
    // e with 2^e <= n/d < 2^(e+1).
    int e = n.BitLength() - d.BitLength();
    // The bit lengths give e exactly or one too high. For 1/10 they are 1 and 4, so e starts at
    // -3, and 1 < 10/8 lowers it to -4.
    while (CompareScaled(n, d, e) < 0) {
        --e;
    }
    while (CompareScaled(n, d, e + 1) >= 0) {
        ++e;
    }
    if (e > kMaxExponent) {
        return Extended::FromFields(negative, 0x7FFF, Extended::kIntegerBit);
    }
    // q = floor(n/d / 2^low): 64 bits and the round bit below them, fewer
    // below the normal range; the remainder decides the rest.
    const int low = std::max(e, kMinExponent) - 64;
    if (low >= 0) {
        d.ShiftLeft(low);
    } else {
        n.ShiftLeft(-low);
    }
    std::uint64_t kept = 0;
    bool roundBit = false;
    // Long division in binary: before each step n < d * 2^(bit + 1), so one subtraction at most is
    // needed. A ratio of 1 sets just bit 64, which leaves kept = 2^63.
    for (int bit = 64; bit >= 0; --bit) {
        BigNumber shifted = d;
        shifted.ShiftLeft(bit);
        const bool one = Compare(n, shifted) >= 0;
        if (one) {
            n.Subtract(shifted);
        }
        if (bit > 0) {
            kept = kept << 1 | (one ? 1 : 0);
        } else {
            roundBit = one;
        }
    }
    const bool sticky = !n.IsZero();
    // Above half rounds up; exactly half does so only from an odd significand. For 0.1 the kept
    // bits end in ...CCCC, the round bit is one and a remainder is left, giving ...CCCD.
    if (roundBit && (sticky || (kept & 1) != 0)) {
        ++kept;
        if (kept == 0) {  // carried out of 64 bits
            kept = Extended::kIntegerBit;
            ++e;
            if (e > kMaxExponent) {
                return Extended::FromFields(negative, 0x7FFF, Extended::kIntegerBit);
            }
        }
    }
    const bool normal = (kept & Extended::kIntegerBit) != 0;
    // A subnormal rounded up to the integer bit still has e below kMinExponent; the maximum gives
    // it the smallest normal's exponent.
    const int biased = normal ? std::max(e, kMinExponent) + Extended::kBias : 0;
    return Extended::FromFields(negative, std::uint16_t(biased), kept);
}

// The digits form one integer and scale counts the powers of ten it lacks: "12.5e3" gives 125 and
// -1 + 3 = 2, hence 12500. The sign travels apart, which preserves "-0".
Extended Nearest(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    BigNumber digits(0);
    int scale = 0;
    bool fraction = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.' && !fraction) {
            fraction = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits.Multiply(std::uint32_t{10});
            digits.Add(std::uint32_t(text[i] - '0'));
            scale -= fraction ? 1 : 0;
        } else {
            throw std::invalid_argument("not a decimal: " + std::string(text));
        }
    }
    if (i < text.size()) {
        scale += std::stoi(std::string(text.substr(i + 1)));
    }
    if (scale >= 0) {
        digits.Multiply(BigNumber::PowerOfTen(scale));
        return NearestToRatio(negative, digits, BigNumber(1));
    }
    // A negative scale goes into the denominator, so nothing is rounded before the final division:
    // "0.1" is 1/10.
    return NearestToRatio(negative, digits, BigNumber::PowerOfTen(-scale));
}

int CompareWithPowerOfTen(Extended x, int j, const BigNumber& powerOfFive) {
    // x = significand * 2^e against 5^j * 2^j (j >= 0) or 1 / (5^-j * 2^-j):
    // both sides times powers of two and five until they are integers.
    const auto [significand, e] = x.ToBinary();
    BigNumber left(significand);
    BigNumber right = powerOfFive;
    if (j < 0) {
        left.Multiply(powerOfFive);
        right = BigNumber(1);
    }
    // For 0.1 and j = -1, e is -67 and the shift -66: 5 * 0xCCCCCCCCCCCCCCCD = 2^66 + 1 against
    // 2^66, so the result is 1.
    const int shift = e - j;
    if (shift >= 0) {
        left.ShiftLeft(shift);
    } else {
        right.ShiftLeft(-shift);
    }
    return Compare(left, right);
}

int CompareWithPowerOfTen(Extended x, int j) {
    return CompareWithPowerOfTen(x, j, BigNumber::PowerOfFive(std::abs(j)));
}

Extended NextAbove(Extended x) {
    const std::uint64_t s = x.Significand();
    // A full significand carries into the exponent; from the largest finite value this gives
    // infinity.
    if (s == ~std::uint64_t{0}) {
        return Extended::FromFields(x.Negative(), std::uint16_t(x.BiasedExponent() + 1),
                                    Extended::kIntegerBit);
    }
    // A subnormal that grows into the integer bit becomes the smallest normal.
    const bool becomesNormal = x.BiasedExponent() == 0 && s + 1 == Extended::kIntegerBit;
    return Extended::FromFields(x.Negative(), becomesNormal ? 1 : x.BiasedExponent(), s + 1);
}

Extended NextBelow(Extended x) {
    const std::uint64_t s = x.Significand();
    // Below a power of two the exponent drops and the significand fills with ones. Biased exponent
    // 1 is left out because subnormals share its spacing, so there s - 1 is enough.
    if (s == Extended::kIntegerBit && x.BiasedExponent() > 1) {
        return Extended::FromFields(x.Negative(), std::uint16_t(x.BiasedExponent() - 1),
                                    ~std::uint64_t{0});
    }
    const bool becomesSubnormal = x.BiasedExponent() == 1 && s == Extended::kIntegerBit;
    return Extended::FromFields(x.Negative(), becomesSubnormal ? 0 : x.BiasedExponent(), s - 1);
}

// Stricter than equality of values: +0 and -0 differ, and so do NaNs with different payloads.
bool SameBits(Extended a, Extended b) {
    return a.Negative() == b.Negative() && a.BiasedExponent() == b.BiasedExponent() &&
           a.Significand() == b.Significand();
}

void PrintTo(Extended x, std::ostream* out) {
    // Saved because std::hex would otherwise stay in force on the caller's stream.
    const std::ios::fmtflags flags = out->flags();
    *out << (x.Negative() ? '-' : '+') << std::hex << std::setfill('0') << std::setw(4)
         << x.BiasedExponent() << ':' << std::setw(16) << x.Significand();
    out->flags(flags);
}
