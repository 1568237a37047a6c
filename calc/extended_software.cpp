// SPDX-License-Identifier: GPL-3.0-or-later
// The extended arithmetic in integers, for processors without an x87 unit
// (and on x86 when the build asks for it): every result and every flag as
// the x87 gives them with all exceptions masked, rounding to nearest and the
// 64-bit significand. Plain C++ but for the compilers' 128-bit integer.

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "calc/extended.h"

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t kIntegerBit = Extended::kIntegerBit;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// A double's bits and back (std::bit_cast, which not every library has yet).
std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The flags raised since the innermost ExtendedEnvironment began.
thread_local unsigned raisedFlags = 0;

void Raise(unsigned flags) {
    raisedFlags |= flags;
}

// What the x87 makes of an operand.
enum class Kind { Zero, Finite, Infinity, QuietNaN, SignallingNaN, Rejected };

Kind KindOf(Extended x) {
    const std::uint64_t s = x.Significand();
    if (x.BiasedExponent() == Extended::kMaxBiased) {
        if ((s & kIntegerBit) == 0) {
            return Kind::Rejected;  // pseudo-infinity, pseudo-NaN
        }
        if ((s << 1) == 0) {
            return Kind::Infinity;
        }
        return (s & kQuietBit) != 0 ? Kind::QuietNaN : Kind::SignallingNaN;
    }
    if (x.BiasedExponent() == 0) {
        return s == 0 ? Kind::Zero : Kind::Finite;  // subnormals and pseudo-denormals
    }
    return (s & kIntegerBit) != 0 ? Kind::Finite : Kind::Rejected;  // unnormals
}

bool IsNaN(Kind kind) {
    return kind == Kind::QuietNaN || kind == Kind::SignallingNaN;
}

// A finite non-zero value with its significand normalized:
// significand * 2^(exponent - 63), top bit set.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

// A normal value the x87 computes with: its fields are already the unpacked form.
bool IsNormal(Extended x) {
    return x.BiasedExponent() != 0 && x.BiasedExponent() != Extended::kMaxBiased &&
           (x.Significand() & kIntegerBit) != 0;
}

Unpacked Unpack(Extended x) {
    if (IsNormal(x)) {
        return {x.Negative(), x.BiasedExponent() - Extended::kBias, x.Significand()};
    }
    const Extended::Binary binary = x.ToBinary();
    const int shift = std::countl_zero(binary.significand);
    return {x.Negative(), binary.exponent + 63 - shift, binary.significand << shift};
}

constexpr Extended Infinity(bool negative) {
    return Extended::FromFields(negative, Extended::kMaxBiased, kIntegerBit);
}

constexpr Extended Zero(bool negative) {
    return Extended::FromFields(negative, 0, 0);
}

// The x87's answer to an invalid operation: the "real indefinite" NaN.
Extended Invalid() {
    Raise(kInvalidOperation);
    return Extended::FromFields(true, Extended::kMaxBiased, kIntegerBit | kQuietBit);
}

Extended Quieted(Extended x) {
    return Extended::FromFields(x.Negative(), x.BiasedExponent(), x.Significand() | kQuietBit);
}

// The NaN an operation on at least one NaN gives: a signalling NaN raises
// the invalid flag; a quiet NaN wins over a signalling one; of two of the
// same kind the larger significand, on equal significands the positive one.
Extended PropagateNaN(Extended a, Kind ka, Extended b, Kind kb) {
    if (ka == Kind::SignallingNaN || kb == Kind::SignallingNaN) {
        Raise(kInvalidOperation);
    }
    if (!IsNaN(kb)) {
        return Quieted(a);
    }
    if (!IsNaN(ka)) {
        return Quieted(b);
    }
    if (ka != kb) {
        return ka == Kind::QuietNaN ? a : b;
    }
    if (a.Significand() != b.Significand()) {
        return Quieted(a.Significand() > b.Significand() ? a : b);
    }
    return Quieted(a.Negative() ? b : a);
}

// A u128 shifted right by n, with whether any 1 bit fell off.
std::pair<u128, bool> ShiftRightSticky(u128 x, int n) {
    if (n <= 0) {
        return {x, false};
    }
    if (n >= 128) {
        return {0, x != 0};
    }
    return {x >> n, (x << (128 - n)) != 0};
}

// A binary format to round into.
struct Format {
    int precision;    // significand bits, the integer bit counted
    int minExponent;  // exponent of the smallest normal value
    int maxExponent;  // exponent of the largest normal value
};

constexpr Format kExtendedFormat{64, 1 - Extended::kBias, Extended::kBias};
constexpr Format kDoubleFormat{53, -1022, 1023};

// A rounded result: significand * 2^(exponent - precision + 1). Normal with
// the top bit (precision - 1) set; subnormal (exponent minExponent) without;
// zero with significand 0; infinite when `infinite`.
struct Rounded {
    bool negative;
    bool infinite;
    int exponent;
    std::uint64_t significand;
};

// Rounds the exact value significand * 2^(exponent - 127) (top bit of the
// significand set; `sticky` when non-zero bits lie below it) into `format`,
// to nearest with ties to even, and raises the flags the x87 raises: inexact;
// underflow when the result is inexact and tiny (below the normal range
// after rounding to the format's precision with unbounded exponent);
// overflow (with inexact) when it lies beyond the range.
Rounded Round(bool negative, int exponent, u128 significand, bool sticky, const Format& format) {
    const int roundPosition = 128 - format.precision;  // lowest kept bit, normal range
    const bool tiny = exponent < format.minExponent;
    // The bits to drop, one more the further below the normal range.
    const int dropped = roundPosition + (tiny ? format.minExponent - exponent : 0);
    const auto [withRoundBit, lost] = ShiftRightSticky(significand, dropped - 1);
    const bool roundBit = (withRoundBit & 1) != 0;
    const bool rest = lost || sticky;
    u128 kept = withRoundBit >> 1;  // one bit wider than the format: room for a carry
    if (roundBit && (rest || (kept & 1) != 0)) {
        ++kept;
    }
    const bool inexact = roundBit || rest;
    if (tiny) {
        // Rounded to the full precision with an unbounded exponent, a value
        // just below the normal range may reach it: then it is not tiny.
        const bool reachesNormal =
            exponent == format.minExponent - 1 &&
            (significand >> roundPosition) == (u128{1} << format.precision) - 1 &&
            ((significand >> (roundPosition - 1)) & 1) != 0;
        if (inexact) {
            Raise(reachesNormal ? kInexact : kInexact | kUnderflow);
        }
        // A significand that rounded up into the top bit is the smallest normal value.
        return {negative, false, format.minExponent, static_cast<std::uint64_t>(kept)};
    }
    if (kept >> format.precision != 0) {  // rounded up to the next power of two
        kept >>= 1;
        ++exponent;
    }
    if (exponent > format.maxExponent) {
        Raise(kOverflow | kInexact);
        return {negative, true, 0, 0};
    }
    if (inexact) {
        Raise(kInexact);
    }
    return {negative, false, exponent, static_cast<std::uint64_t>(kept)};
}

Extended Pack(const Rounded& r) {
    if (r.infinite) {
        return Infinity(r.negative);
    }
    const bool normal = (r.significand & kIntegerBit) != 0;
    const int biased = normal ? r.exponent + Extended::kBias : 0;
    return Extended::FromFields(r.negative, static_cast<std::uint16_t>(biased), r.significand);
}

// The extended value nearest to significand * 2^(exponent - 127), where the
// significand is non-zero (normalized here) and `sticky` stands for non-zero
// bits below it.
Extended RoundToExtended(bool negative, int exponent, u128 significand, bool sticky) {
    const auto high = static_cast<std::uint64_t>(significand >> 64);
    const int shift = high != 0 ? std::countl_zero(high)
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(significand));
    exponent -= shift;
    significand <<= shift;
    if (exponent < kExtendedFormat.minExponent || exponent >= kExtendedFormat.maxExponent) {
        return Pack(Round(negative, exponent, significand, sticky, kExtendedFormat));
    }
    // The common case, a normal result with room for a carry: rounded at bit 64.
    auto kept = static_cast<std::uint64_t>(significand >> 64);
    const auto below = static_cast<std::uint64_t>(significand);
    if ((below >> 63) != 0 && ((below << 1) != 0 || sticky || (kept & 1) != 0)) {
        if (++kept == 0) {
            kept = kIntegerBit;
            ++exponent;
        }
    }
    if (below != 0 || sticky) {
        Raise(kInexact);
    }
    return Extended::FromFields(negative, static_cast<std::uint16_t>(exponent + Extended::kBias),
                                kept);
}

// x + y for finite non-zero values.
Extended FiniteSum(Unpacked a, Unpacked b) {
    // |a| >= |b| from here.
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        std::swap(a, b);
    }
    // Both significands with their top bit at 126, leaving room for a carry;
    // b's moves down by the exponents' difference, whatever falls off counts
    // as sticky. Far below the 64 kept bits, that is enough for one rounding.
    const u128 aBits = u128{a.significand} << 63;
    const auto [bBits, sticky] =
        ShiftRightSticky(u128{b.significand} << 63, a.exponent - b.exponent);
    u128 sum;
    if (a.negative == b.negative) {
        sum = aBits + bBits;
    } else {
        // The lost bits lie between 0 and 1 unit: borrow the unit, keep the sticky.
        sum = aBits - bBits - (sticky ? 1 : 0);
        if (sum == 0) {
            return Zero(false);  // an exact cancellation gives +0
        }
    }
    // Bit 127 of `sum` has the weight 2^(a.exponent + 1).
    return RoundToExtended(a.negative, a.exponent + 1, sum, sticky);
}

// x + y, where y's sign is `yNegative` (so subtraction flips it).
Extended Sum(Extended x, Extended y, bool yNegative) {
    if (IsNormal(x) && IsNormal(y)) {
        Unpacked b = Unpack(y);
        b.negative = yNegative;
        return FiniteSum(Unpack(x), b);
    }
    const Kind kx = KindOf(x), ky = KindOf(y);
    if (kx == Kind::Rejected || ky == Kind::Rejected) {
        return Invalid();
    }
    if (IsNaN(kx) || IsNaN(ky)) {
        return PropagateNaN(x, kx, y, ky);
    }
    if (kx == Kind::Infinity) {
        return ky == Kind::Infinity && x.Negative() != yNegative ? Invalid() : x;
    }
    if (ky == Kind::Infinity) {
        return Infinity(yNegative);
    }
    if (kx == Kind::Zero && ky == Kind::Zero) {
        // Rounding to nearest: -0 only as the sum of two negative zeros.
        return Zero(x.Negative() && yNegative);
    }
    // With a zero, the other operand, in the form the x87 gives its results.
    if (kx == Kind::Zero) {
        const Unpacked b = Unpack(y);
        return RoundToExtended(yNegative, b.exponent, u128{b.significand} << 64, false);
    }
    if (ky == Kind::Zero) {
        const Unpacked a = Unpack(x);
        return RoundToExtended(a.negative, a.exponent, u128{a.significand} << 64, false);
    }
    Unpacked b = Unpack(y);
    b.negative = yNegative;
    return FiniteSum(Unpack(x), b);
}

// x * y for finite non-zero values.
Extended Product(const Unpacked& x, const Unpacked& y) {
    // A 127- or 128-bit product; its bit 127 has the weight 2^(x.exponent + y.exponent + 1).
    const u128 product = u128{x.significand} * y.significand;
    return RoundToExtended(x.negative != y.negative, x.exponent + y.exponent + 1, product, false);
}

// (high * 2^64 + low) / d for high < d and d's top bit set, through d's
// reciprocal v = floor((2^128 - 1) / d) - 2^64: two multiplications and at
// most two corrections instead of a division. Gives the quotient, sets the
// remainder.
std::uint64_t DivideTwoByOne(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                             std::uint64_t v, std::uint64_t& remainder) {
    const u128 estimate = u128{v} * high + (u128{high} << 64 | low);
    auto quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
    std::uint64_t r = low - quotient * d;
    if (r > static_cast<std::uint64_t>(estimate)) {
        --quotient;
        r += d;
    }
    if (r >= d) {
        ++quotient;
        r -= d;
    }
    remainder = r;
    return quotient;
}

// high * 2^64 / d for high < d, by the reciprocal where there is one (not 0),
// else by a division. Gives the quotient, sets the remainder.
[[gnu::always_inline]] inline std::uint64_t DivideStep(std::uint64_t high, std::uint64_t d,
                                                       std::uint64_t reciprocal,
                                                       std::uint64_t& remainder) {
    if (reciprocal != 0) {
        return DivideTwoByOne(high, 0, d, reciprocal, remainder);
    }
    const u128 dividend = u128{high} << 64;
    const auto quotient = static_cast<std::uint64_t>(dividend / d);
    remainder = static_cast<std::uint64_t>(dividend - u128{quotient} * d);
    return quotient;
}

// x / y for finite non-zero values, with y's reciprocal when it is at hand
// (see ExtendedDivisor), else 0.
[[gnu::always_inline]] inline Extended Quotient(const Unpacked& x, const Unpacked& y,
                                                std::uint64_t reciprocal) {
    // n / d lies in (1/2, 2): at least one, the quotient is 1 and 64 more
    // bits (n - d) * 2^64 / d, of which the last is the round bit; below one,
    // n * 2^64 / d has 64 bits with the top one set.
    const std::uint64_t n = x.significand, d = y.significand;
    const bool atLeastOne = n >= d;
    std::uint64_t remainder;
    const std::uint64_t bits = DivideStep(atLeastOne ? n - d : n, d, reciprocal, remainder);
    std::uint64_t quotient;
    bool half, beyond;
    int exponent = x.exponent - y.exponent;  // of the quotient's top bit
    if (atLeastOne) {
        quotient = kIntegerBit | bits >> 1;
        half = (bits & 1) != 0;
        beyond = remainder != 0;
    } else {
        quotient = bits;
        --exponent;
        half = remainder >= d - remainder;  // 2 * remainder >= d
        beyond = remainder != 0 && remainder != d - remainder;
    }
    const bool negative = x.negative != y.negative;
    if (exponent < kExtendedFormat.minExponent || exponent >= kExtendedFormat.maxExponent) {
        const u128 exact = u128{quotient} << 64 | u128{half} << 63 | u128{beyond};
        return Pack(Round(negative, exponent, exact, false, kExtendedFormat));
    }
    if (half && (beyond || (quotient & 1) != 0)) {
        if (++quotient == 0) {
            quotient = kIntegerBit;
            ++exponent;
        }
    }
    if (half || beyond) {
        Raise(kInexact);
    }
    return Extended::FromFields(negative, static_cast<std::uint16_t>(exponent + Extended::kBias),
                                quotient);
}

// a / b, with b's reciprocal when it is at hand (0 when not).
[[gnu::always_inline]] inline Extended Divide(Extended a, Extended b, std::uint64_t reciprocal) {
    if (IsNormal(a) && IsNormal(b)) {
        return Quotient(Unpack(a), Unpack(b), reciprocal);
    }
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::Rejected || kb == Kind::Rejected) {
        return Invalid();
    }
    if (IsNaN(ka) || IsNaN(kb)) {
        return PropagateNaN(a, ka, b, kb);
    }
    const bool negative = a.Negative() != b.Negative();
    if (ka == Kind::Infinity) {
        return kb == Kind::Infinity ? Invalid() : Infinity(negative);
    }
    if (kb == Kind::Infinity) {
        return Zero(negative);
    }
    if (kb == Kind::Zero) {
        if (ka == Kind::Zero) {
            return Invalid();
        }
        Raise(kZeroDivide);
        return Infinity(negative);
    }
    if (ka == Kind::Zero) {
        return Zero(negative);
    }
    return Quotient(Unpack(a), Unpack(b), reciprocal);
}

}  // namespace

Extended Extended::FromDouble(double value) {
    const auto bits = BitsOf(value);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
        if (fraction == 0) {
            return Infinity(negative);
        }
        if ((fraction >> 51) == 0) {
            Raise(kInvalidOperation);
        }
        return Extended::FromFields(negative, Extended::kMaxBiased,
                                    kIntegerBit | kQuietBit | (fraction << 11));
    }
    if (exponent == 0) {
        if (fraction == 0) {
            return Zero(negative);
        }
        // fraction * 2^-1074, normalized.
        const int shift = std::countl_zero(fraction);
        return Extended::FromFields(negative, static_cast<std::uint16_t>(kBias - 1011 - shift),
                                    fraction << shift);
    }
    return Extended::FromFields(negative, static_cast<std::uint16_t>(exponent - 1023 + kBias),
                                kIntegerBit | (fraction << 11));
}

double Extended::ToDouble() const {
    const auto sign = static_cast<std::uint64_t>(Negative()) << 63;
    constexpr std::uint64_t kExponentBits = std::uint64_t{0x7FF} << 52;
    const Kind kind = KindOf(*this);
    switch (kind) {
        case Kind::Rejected:
            Raise(kInvalidOperation);
            return DoubleOf(0xFFF8'0000'0000'0000);
        case Kind::SignallingNaN:
            Raise(kInvalidOperation);
            [[fallthrough]];
        case Kind::QuietNaN:
            return DoubleOf(sign | kExponentBits | (std::uint64_t{1} << 51) |
                            ((Significand() << 1) >> 12));
        case Kind::Infinity:
            return DoubleOf(sign | kExponentBits);
        case Kind::Zero:
            return DoubleOf(sign);
        case Kind::Finite:
            break;
    }
    const Unpacked u = Unpack(*this);
    const Rounded r =
        Round(u.negative, u.exponent, u128{u.significand} << 64, false, kDoubleFormat);
    if (r.infinite) {
        return DoubleOf(sign | kExponentBits);
    }
    const bool normal = (r.significand >> 52) != 0;
    const std::uint64_t biased = normal ? static_cast<std::uint64_t>(r.exponent + 1023) : 0;
    return DoubleOf(sign | biased << 52 | (r.significand & ((std::uint64_t{1} << 52) - 1)));
}

Extended operator+(Extended a, Extended b) {
    return Sum(a, b, b.Negative());
}

Extended operator-(Extended a, Extended b) {
    return Sum(a, b, !b.Negative());
}

Extended operator*(Extended a, Extended b) {
    if (IsNormal(a) && IsNormal(b)) {
        return Product(Unpack(a), Unpack(b));
    }
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::Rejected || kb == Kind::Rejected) {
        return Invalid();
    }
    if (IsNaN(ka) || IsNaN(kb)) {
        return PropagateNaN(a, ka, b, kb);
    }
    const bool negative = a.Negative() != b.Negative();
    if (ka == Kind::Infinity || kb == Kind::Infinity) {
        return ka == Kind::Zero || kb == Kind::Zero ? Invalid() : Infinity(negative);
    }
    if (ka == Kind::Zero || kb == Kind::Zero) {
        return Zero(negative);
    }
    return Product(Unpack(a), Unpack(b));
}

Extended operator/(Extended a, Extended b) {
    return Divide(a, b, 0);
}

Extended operator/(Extended a, const ExtendedDivisor& b) {
    // The reciprocal is that of the significand with its top bit set, which
    // a normal divisor's is already; any other divides the plain way.
    const Extended divisor = b.Value();
    if (!IsNormal(divisor)) {
        return Divide(a, divisor, 0);
    }
    if (IsNormal(a)) {
        return Quotient(Unpack(a), Unpack(divisor), b.Reciprocal());
    }
    return Divide(a, divisor, b.Reciprocal());
}

ExtendedEnvironment::ExtendedEnvironment() : saved_(raisedFlags) {
    raisedFlags = 0;
}

ExtendedEnvironment::~ExtendedEnvironment() {
    raisedFlags = saved_;
}

unsigned ExtendedEnvironment::Raised() const {
    return raisedFlags;
}
