// SPDX-License-Identifier: GPL-3.0-or-later
// The extended arithmetic in integers, the default on every processor (the
// x87 unit stands in for it only when the build asks, GEOMETRIE_EXTENDED=x87):
// every result and every flag as the x87 gives them with all exceptions
// masked, rounding to nearest and the 64-bit significand. Two normal operands
// go straight to their operation's finite step; any other pair goes through
// one special-operand step shared by the four operations. Every result is
// rounded by the one round-and-pack of extended_rounding.h.

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "calc/extended.h"
#include "calc/extended_rounding.h"

namespace {

using namespace extended_rounding;
using Category = Extended::Category;

constexpr std::uint64_t kIntegerBit = Extended::kIntegerBit;
constexpr std::uint64_t kQuietBit = Extended::kQuietBit;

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

// --- Results ------------------------------------------------------------------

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

// An exact result, rounded: its flags raised, its sign put on.
[[gnu::always_inline]] inline Extended Result(bool negative, const Rounded& rounded) {
    if (rounded.flags != 0) {
        Raise(rounded.flags);
    }
    return Extended::FromFields(negative, rounded.biasedExponent, rounded.significand);
}

// --- Finite steps -------------------------------------------------------------

// A finite non-zero value with its significand normalized:
// significand * 2^(exponent - 63), top bit set.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

// A normal value's fields are already its unpacked form.
[[gnu::always_inline]] inline Unpacked UnpackNormal(Extended x) {
    return {x.Negative(), x.BiasedExponent() - Extended::kBias, x.Significand()};
}

// For a normal or subnormal value.
[[gnu::always_inline]] inline Unpacked Unpack(Extended x) {
    const Extended::Binary binary = x.ToBinary();
    const int shift = std::countl_zero(binary.significand);
    return {x.Negative(), binary.exponent + 63 - shift, binary.significand << shift};
}

// x + y.
[[gnu::always_inline]] inline Extended FiniteSum(Unpacked a, Unpacked b) {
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
    return Result(a.negative, RoundToExtended(a.exponent + 1, sum, sticky));
}

// x * y.
[[gnu::always_inline]] inline Extended FiniteProduct(const Unpacked& x, const Unpacked& y) {
    return Result(x.negative != y.negative,
                  RoundedProduct(x.exponent, x.significand, y.exponent, y.significand));
}

// x / y, by y's reciprocal where it is at hand (else 0).
[[gnu::always_inline]] inline Extended FiniteQuotient(const Unpacked& x, const Unpacked& y,
                                                      std::uint64_t reciprocal) {
    return Result(x.negative != y.negative, RoundedQuotient(x.exponent, x.significand, y.exponent,
                                                            y.significand, reciprocal));
}

// --- Special operands ---------------------------------------------------------

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

// The NaN an operation on at least one NaN gives: a signalling NaN raises
// the invalid flag; a quiet NaN wins over a signalling one; of two of the
// same kind the larger significand, on equal significands the positive one.
Extended PropagateNaN(Extended a, Category ca, Extended b, Category cb) {
    const auto isNaN = [](Category c) {
        return c == Category::kQuietNaN || c == Category::kSignallingNaN;
    };
    if (ca == Category::kSignallingNaN || cb == Category::kSignallingNaN) {
        Raise(kInvalidOperation);
    }
    if (!isNaN(cb)) {
        return Quieted(a);
    }
    if (!isNaN(ca)) {
        return Quieted(b);
    }
    if (ca != cb) {
        return ca == Category::kQuietNaN ? a : b;
    }
    if (a.Significand() != b.Significand()) {
        return Quieted(a.Significand() > b.Significand() ? a : b);
    }
    return Quieted(a.Negative() ? b : a);
}

// What decides an operation once NaNs and rejected operands are out of the way.
enum Kind : unsigned { kZero, kFinite, kInfinity };

constexpr unsigned Pair(Kind a, Kind b) {
    return a * 3 + b;
}

Kind KindOf(Category category) {
    switch (category) {
        case Category::kZero:
            return kZero;
        case Category::kInfinity:
            return kInfinity;
        default:
            return kFinite;
    }
}

// An operation whose operands are not both normal, as the x87 does it: an
// operand it rejects makes any operation invalid; a NaN propagates; then each
// operation's own rule for its pair of zeros, finite values and infinities.
// A finite non-zero value as a whole result comes back in the form the x87
// gives its results (a pseudo-denormal as the normal value it stands for).
// `reciprocal` is the divisor's, where it is at hand.
[[gnu::noinline]] Extended SpecialOperands(Operation operation, Extended a, Extended b,
                                           std::uint64_t reciprocal) {
    const Category ca = a.Classify(), cb = b.Classify();
    if (ca == Category::kUnsupported || cb == Category::kUnsupported) {
        return Invalid();
    }
    if (ca == Category::kQuietNaN || ca == Category::kSignallingNaN || cb == Category::kQuietNaN ||
        cb == Category::kSignallingNaN) {
        return PropagateNaN(a, ca, b, cb);
    }
    const auto whole = [](Extended x) {
        const Unpacked u = Unpack(x);
        return Result(u.negative, RoundToExtended(u.exponent, u128{u.significand} << 64, false));
    };
    const bool opposite = a.Negative() != b.Negative();  // the sign of a product or quotient
    switch (operation) {
        case Operation::kSubtract:
            b = -b;
            [[fallthrough]];
        case Operation::kAdd:
            switch (Pair(KindOf(ca), KindOf(cb))) {
                case Pair(kInfinity, kInfinity):
                    return a.Negative() == b.Negative() ? a : Invalid();
                case Pair(kInfinity, kZero):
                case Pair(kInfinity, kFinite):
                    return a;
                case Pair(kZero, kInfinity):
                case Pair(kFinite, kInfinity):
                    return b;
                case Pair(kZero, kZero):
                    // Rounding to nearest: -0 only as the sum of two negative zeros.
                    return Zero(a.Negative() && b.Negative());
                case Pair(kZero, kFinite):
                    return whole(b);
                case Pair(kFinite, kZero):
                    return whole(a);
                default:
                    return FiniteSum(Unpack(a), Unpack(b));
            }
        case Operation::kMultiply:
            switch (Pair(KindOf(ca), KindOf(cb))) {
                case Pair(kInfinity, kZero):
                case Pair(kZero, kInfinity):
                    return Invalid();
                case Pair(kInfinity, kInfinity):
                case Pair(kInfinity, kFinite):
                case Pair(kFinite, kInfinity):
                    return Infinity(opposite);
                case Pair(kZero, kZero):
                case Pair(kZero, kFinite):
                case Pair(kFinite, kZero):
                    return Zero(opposite);
                default:
                    return FiniteProduct(Unpack(a), Unpack(b));
            }
        case Operation::kDivide:
            switch (Pair(KindOf(ca), KindOf(cb))) {
                case Pair(kInfinity, kInfinity):
                case Pair(kZero, kZero):
                    return Invalid();
                case Pair(kInfinity, kZero):
                case Pair(kInfinity, kFinite):
                    return Infinity(opposite);
                case Pair(kFinite, kZero):
                    Raise(kZeroDivide);
                    return Infinity(opposite);
                case Pair(kZero, kInfinity):
                case Pair(kZero, kFinite):
                case Pair(kFinite, kInfinity):
                    return Zero(opposite);
                default:
                    return FiniteQuotient(Unpack(a), Unpack(b), reciprocal);
            }
    }
    return Invalid();  // not reached: every operation returns above
}

[[gnu::always_inline]] inline bool BothNormal(Extended a, Extended b) {
    return a.Classify() == Category::kNormal && b.Classify() == Category::kNormal;
}

[[gnu::always_inline]] inline Extended Divide(Extended a, Extended b, std::uint64_t reciprocal) {
    if (BothNormal(a, b)) {
        return FiniteQuotient(UnpackNormal(a), UnpackNormal(b), reciprocal);
    }
    return SpecialOperands(Operation::kDivide, a, b, reciprocal);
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
    switch (Classify()) {
        case Category::kUnsupported:
            Raise(kInvalidOperation);
            return DoubleOf(0xFFF8'0000'0000'0000);
        case Category::kSignallingNaN:
            Raise(kInvalidOperation);
            [[fallthrough]];
        case Category::kQuietNaN:
            return DoubleOf(sign | kExponentBits | (std::uint64_t{1} << 51) |
                            ((Significand() << 1) >> 12));
        case Category::kInfinity:
            return DoubleOf(sign | kExponentBits);
        case Category::kZero:
            return DoubleOf(sign);
        case Category::kSubnormal:
        case Category::kNormal:
            break;
    }
    const Unpacked u = Unpack(*this);
    const Rounded r = RoundAndPack(u.exponent, u128{u.significand} << 64, false, kDoubleFormat);
    Raise(r.flags);
    return DoubleOf(sign | std::uint64_t{r.biasedExponent} << 52 |
                    (r.significand & ((std::uint64_t{1} << 52) - 1)));
}

Extended operator+(Extended a, Extended b) {
    if (BothNormal(a, b)) {
        return FiniteSum(UnpackNormal(a), UnpackNormal(b));
    }
    return SpecialOperands(Operation::kAdd, a, b, 0);
}

Extended operator-(Extended a, Extended b) {
    if (BothNormal(a, b)) {
        return FiniteSum(UnpackNormal(a), UnpackNormal(-b));
    }
    return SpecialOperands(Operation::kSubtract, a, b, 0);
}

Extended operator*(Extended a, Extended b) {
    if (BothNormal(a, b)) {
        return FiniteProduct(UnpackNormal(a), UnpackNormal(b));
    }
    return SpecialOperands(Operation::kMultiply, a, b, 0);
}

Extended operator/(Extended a, Extended b) {
    return Divide(a, b, 0);
}

// The reciprocals of the divisor's significand as the division normalizes
// it, so that they serve subnormal divisors too: the wide one (two words) for
// RoundedQuotientByWideReciprocal, none for 2^63 (which a quotient by it
// never needs: it is exact); the other for RoundedQuotient. None for a zero
// significand.
ExtendedDivisor::ExtendedDivisor(Extended value) : value_(value) {
    const std::uint64_t significand = value.Significand();
    if (significand != 0) {
        const std::uint64_t d = significand << std::countl_zero(significand);
        const u128 wide = d != kIntegerBit ? WideReciprocalOf(d) : 0;
        prepared_[0] = static_cast<std::uint64_t>(wide);
        prepared_[1] = static_cast<std::uint64_t>(wide >> 64);
        prepared_[2] = ReciprocalOf(d);
    }
}

// Two normal operands by the wide reciprocal where that can tell; any other
// division as a / b, by the other reciprocal.
Extended operator/(Extended a, const ExtendedDivisor& b) {
    if (BothNormal(a, b.value_) && b.prepared_[1] != 0) {
        const Unpacked x = UnpackNormal(a), y = UnpackNormal(b.value_);
        Rounded rounded;
        if (RoundedQuotientByWideReciprocal(x.exponent, x.significand, y.exponent,
                                            u128{b.prepared_[1]} << 64 | b.prepared_[0], rounded)) {
            return Result(x.negative != y.negative, rounded);
        }
    }
    return Divide(a, b.value_, b.prepared_[2]);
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
