// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 80-bit extended format of the x87 unit, on every processor: one sign
// bit, a 15-bit exponent biased by 16383 and a 64-bit significand whose top
// bit is the integer bit. Every extended step of the calculation runs on this
// type. Two implementations stand behind it, chosen when the program is
// built: the x87 unit itself (extended_x87.cpp) and the same arithmetic in
// integers (extended_software.cpp), bit for bit and flag for flag the same.

#include <bit>
#include <compare>
#include <cstdint>

class Extended {
  public:
    // Positive zero.
    constexpr Extended() = default;

    // The value with exactly these fields; any bit pattern, including those
    // the x87 rejects as operands (an unnormal: exponent neither 0 nor 0x7FFF
    // with the integer bit clear).
    //   FromFields(false, 0x3FFF, 0x8000000000000000) -> 1
    //   FromFields(true, 0x4000, 0xC000000000000000) -> -3
    static constexpr Extended FromFields(bool negative, std::uint16_t biasedExponent,
                                         std::uint64_t significand) {
        Extended x;
        x.significand_ = significand;
        x.signAndExponent_ =
            static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | (biasedExponent & 0x7FFFu));
        return x;
    }

    // Exact widening: every 64-bit integer has an extended value.
    //   FromInteger(-5) -> -5   FromUnsigned(UINT64_MAX) -> 18446744073709551615
    static constexpr Extended FromUnsigned(std::uint64_t value) {
        if (value == 0) {
            return {};
        }
        const int shift = std::countl_zero(value);
        return FromFields(false, static_cast<std::uint16_t>(kBias + 63 - shift), value << shift);
    }
    static constexpr Extended FromInteger(std::int64_t value) {
        const Extended magnitude = FromUnsigned(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                          : static_cast<std::uint64_t>(value));
        return value < 0 ? -magnitude : magnitude;
    }

    // Exact widening of a double, as the x87 loads one: a subnormal double
    // becomes a normal extended value; a signalling NaN raises the invalid
    // flag and comes back quiet.
    //   0.5 -> 0.5   5e-324 -> 2^-1074
    static Extended FromDouble(double value);

    constexpr bool Negative() const { return (signAndExponent_ & 0x8000u) != 0; }
    constexpr std::uint16_t BiasedExponent() const {
        return static_cast<std::uint16_t>(signAndExponent_ & 0x7FFFu);
    }
    constexpr std::uint64_t Significand() const { return significand_; }

    // What the x87 makes of a pattern as an operand; every pattern is one of
    // these, and the predicates below ask the same.
    //   1 -> kNormal   FromFields(false, 0, 1) -> kSubnormal
    //   FromFields(false, 0x7FFF, 0xC000000000000000) -> kQuietNaN
    //   FromFields(false, 0x3FFF, 0x4000000000000000) -> kUnsupported (an unnormal)
    enum class Category {
        kZero,           // exponent 0, significand 0
        kSubnormal,      // exponent 0, significand not 0 (pseudo-denormals, integer bit set, too)
        kNormal,         // exponent 1 to 0x7FFE, integer bit set
        kInfinity,       // exponent 0x7FFF, significand 2^63
        kQuietNaN,       // exponent 0x7FFF, integer and quiet bits set
        kSignallingNaN,  // exponent 0x7FFF, integer bit set, quiet bit clear, not an infinity
        kUnsupported,    // any other: unnormals, pseudo-infinities, pseudo-NaNs
    };
    constexpr Category Classify() const {
        const std::uint16_t biased = BiasedExponent();
        const bool integerBit = (significand_ & kIntegerBit) != 0;
        if (biased - 1u < kMaxBiased - 1u) {  // 1 to 0x7FFE, the most common first
            return integerBit ? Category::kNormal : Category::kUnsupported;
        }
        if (biased == 0) {
            return significand_ == 0 ? Category::kZero : Category::kSubnormal;
        }
        if (!integerBit) {
            return Category::kUnsupported;
        }
        if (significand_ == kIntegerBit) {
            return Category::kInfinity;
        }
        return (significand_ & kQuietBit) != 0 ? Category::kQuietNaN : Category::kSignallingNaN;
    }

    constexpr bool IsZero() const { return Classify() == Category::kZero; }
    constexpr bool IsSubnormal() const { return Classify() == Category::kSubnormal; }
    constexpr bool IsInfinite() const { return Classify() == Category::kInfinity; }
    // A zero, a normal or a subnormal value: one the x87 computes with.
    constexpr bool IsFinite() const {
        const Category category = Classify();
        return category == Category::kZero || category == Category::kSubnormal ||
               category == Category::kNormal;
    }

    // A finite value as an integer times a power of two, significand * 2^exponent,
    // the way both implementations and the number conversion read it:
    //   1 -> {2^63, -63}   0.5 -> {2^63, -64}   smallest subnormal -> {1, -16445}
    struct Binary {
        std::uint64_t significand;
        int exponent;
    };
    constexpr Binary ToBinary() const {
        const int biased = BiasedExponent() == 0 ? 1 : BiasedExponent();
        return {significand_, biased - kBias - 63};
    }

    // The sign changed or cleared; exact, no flag, as the x87's FCHS and FABS.
    constexpr Extended operator-() const {
        Extended x = *this;
        x.signAndExponent_ ^= 0x8000u;
        return x;
    }
    constexpr Extended Abs() const {
        Extended x = *this;
        x.signAndExponent_ &= 0x7FFFu;
        return x;
    }

    // The nearest double, as the x87 stores one: rounded to nearest, ties to
    // even; beyond the double range an infinity (the overflow and inexact
    // flags), below it a subnormal double or zero.
    //   0.1 (extended) -> 0.1   2^1024 -> infinity
    double ToDouble() const;

    // Ordered as numbers: -0 equals +0; a NaN or a pattern the x87 rejects is
    // unordered with everything, itself included. Raises no flag.
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) {
        const Category ca = a.Classify(), cb = b.Classify();
        if (ca == Category::kNormal && cb == Category::kNormal) {
            // The common case: by sign, then by exponent field and significand.
            if (a.Negative() != b.Negative()) {
                return a.Negative() ? std::partial_ordering::less : std::partial_ordering::greater;
            }
            // Field by field: the web's C++ library has no <=> for pairs.
            const auto magnitudes = [](Extended x, Extended y) -> std::partial_ordering {
                if (x.BiasedExponent() != y.BiasedExponent()) {
                    return x.BiasedExponent() <=> y.BiasedExponent();
                }
                return x.significand_ <=> y.significand_;
            };
            return a.Negative() ? magnitudes(b, a) : magnitudes(a, b);
        }
        if (!IsComparable(ca) || !IsComparable(cb)) {
            return std::partial_ordering::unordered;
        }
        if (ca == Category::kZero && cb == Category::kZero) {
            return std::partial_ordering::equivalent;
        }
        if (a.Negative() != b.Negative()) {
            return a.Negative() ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        // Same sign: finite magnitudes order as (exponent, significand) of
        // their binary form; an infinity lies above all of them.
        const auto compare = [](Extended x, Category cx, Extended y, Category cy) {
            const bool xInfinite = cx == Category::kInfinity, yInfinite = cy == Category::kInfinity;
            if (xInfinite || yInfinite) {
                return xInfinite == yInfinite ? 0 : xInfinite ? 1 : -1;
            }
            const Binary p = x.ToBinary(), q = y.ToBinary();
            if (p.exponent != q.exponent) {
                return p.exponent < q.exponent ? -1 : 1;
            }
            return p.significand == q.significand ? 0 : p.significand < q.significand ? -1 : 1;
        };
        const int order = a.Negative() ? compare(b, cb, a, ca) : compare(a, ca, b, cb);
        return order < 0   ? std::partial_ordering::less
               : order > 0 ? std::partial_ordering::greater
                           : std::partial_ordering::equivalent;
    }
    friend constexpr bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxBiased = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;  // of a NaN

  private:
    // Ordered with the others: a finite value or an infinity.
    static constexpr bool IsComparable(Category category) {
        return category != Category::kQuietNaN && category != Category::kSignallingNaN &&
               category != Category::kUnsupported;
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

// Rounded once to the extended format, to nearest with ties to even, as the
// x87 computes with every exception masked: an overflow gives an infinity, a
// result below the normal range a subnormal value or zero, an invalid
// operation (0 * inf, inf - inf, 0 / 0, inf / inf, an operand the x87
// rejects) the default NaN, a division of a non-zero value by zero an
// infinity. Each raises its flags in the current ExtendedEnvironment.
//   1 + 2 -> 3   1 / 3 -> 0xAAAAAAAAAAAAAAAB * 2^-65   2^16383 * 2 -> inf (overflow, inexact)
Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);

// A divisor made ready for dividing by it again and again, as by the powers
// of ten: a / ExtendedDivisor(b) gives the same bits and flags as a / b. The
// arithmetic works out once, here, what it can for those divisions.
class ExtendedDivisor {
  public:
    explicit ExtendedDivisor(Extended value);

  private:
    friend Extended operator/(Extended a, const ExtendedDivisor& b);

    Extended value_;
    // What the arithmetic worked out for dividing by value_ (the x87 has no use for it).
    [[maybe_unused]] std::uint64_t prepared_[3] = {};
};

Extended operator/(Extended a, const ExtendedDivisor& b);

// The x87's exception flags, at their places in its status word. The
// denormal-operand flag is not reported.
enum ExtendedFlag : unsigned {
    kInvalidOperation = 0x01,
    kZeroDivide = 0x04,
    kOverflow = 0x08,
    kUnderflow = 0x10,
    kInexact = 0x20,
};

// A stretch of extended arithmetic in the program's mode: rounding to
// nearest, the 64-bit significand, every exception masked, no flag raised at
// the start. Raised() tells which flags the operations since then raised; at
// the end the caller's mode and flags are back exactly as they were. (The x87
// keeps mode and flags in the unit; the software keeps its flags in a
// variable of the thread and has no mode to set.)
class ExtendedEnvironment {
  public:
    ExtendedEnvironment();
    ~ExtendedEnvironment();
    ExtendedEnvironment(const ExtendedEnvironment&) = delete;
    ExtendedEnvironment& operator=(const ExtendedEnvironment&) = delete;

    // The ExtendedFlag bits raised so far in this stretch.
    unsigned Raised() const;

  private:
    std::uint32_t saved_;  // the caller's mode and flags, as the implementation keeps them
};
