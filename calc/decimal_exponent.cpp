// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/decimal_exponent.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calc/power_of_ten.h"

namespace {

// Just enough unsigned big-integer arithmetic to compare x with 10^j exactly.
class BigUnsigned {
  public:
    explicit BigUnsigned(std::uint64_t value) {
        words_.push_back(static_cast<std::uint32_t>(value));
        words_.push_back(static_cast<std::uint32_t>(value >> 32));
        Trim();
    }

    static BigUnsigned PowerOfFive(unsigned n) {
        constexpr std::uint32_t kFiveTo13 = 1220703125;  // the largest power of five in 32 bits
        BigUnsigned result(1);
        for (; n >= 13; n -= 13) {
            result.Multiply(kFiveTo13);
        }
        std::uint32_t rest = 1;
        for (; n > 0; --n) {
            rest *= 5;
        }
        result.Multiply(rest);
        return result;
    }

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& word : words_) {
            const std::uint64_t product = std::uint64_t{word} * factor + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            words_.push_back(static_cast<std::uint32_t>(carry));
        }
    }

    void ShiftLeft(unsigned bits) {
        const unsigned wordShift = bits / 32, bitShift = bits % 32;
        if (bitShift != 0) {
            std::uint32_t carry = 0;
            for (auto& word : words_) {
                const std::uint32_t next = word >> (32 - bitShift);
                word = (word << bitShift) | carry;
                carry = next;
            }
            if (carry != 0) {
                words_.push_back(carry);
            }
        }
        words_.insert(words_.begin(), wordShift, 0);
    }

    friend bool operator>=(const BigUnsigned& l, const BigUnsigned& r) {
        if (l.words_.size() != r.words_.size()) {
            return l.words_.size() > r.words_.size();
        }
        return !std::lexicographical_compare(l.words_.rbegin(), l.words_.rend(), r.words_.rbegin(),
                                             r.words_.rend());
    }

  private:
    void Trim() {
        while (words_.size() > 1 && words_.back() == 0) {
            words_.pop_back();
        }
    }

    std::vector<std::uint32_t> words_;  // least significant first
};

// x >= 10^j, decided on the exact values.
bool AtLeastPowerOfTenExact(Extended x, int j) {
    const Extended::Binary e = x.ToBinary();
    BigUnsigned left(e.significand);
    if (j >= 0) {
        // M * 2^q >= 5^j * 2^j  <=>  M * 2^(q-j) >= 5^j
        BigUnsigned right = BigUnsigned::PowerOfFive(static_cast<unsigned>(j));
        const int shift = e.exponent - j;
        if (shift >= 0) {
            left.ShiftLeft(static_cast<unsigned>(shift));
        } else {
            right.ShiftLeft(static_cast<unsigned>(-shift));
        }
        return left >= right;
    }
    // M * 2^q >= 10^-n  <=>  M * 5^n * 2^(q+n) >= 1
    const int n = -j;
    const int shift = e.exponent + n;
    if (shift >= 0) {
        return true;
    }
    for (int done = 0; done < n;) {
        const int step = std::min(13, n - done);
        std::uint32_t factor = 1;
        for (int i = 0; i < step; ++i) {
            factor *= 5;
        }
        left.Multiply(factor);
        done += step;
    }
    BigUnsigned right(1);
    right.ShiftLeft(static_cast<unsigned>(-shift));
    return left >= right;
}

// Bounds around 10^j: the scaled table value is within a few units in the
// last place of 10^j, so anything outside [below, above] compares the same
// with it as with the exact power.
struct Bounds {
    Extended below, above;
};

Bounds BoundsOf(int j) {
    // Its own environment: the rounding steps raise the inexact flag (and
    // overflow at 10^4933), which the caller must not see.
    const ExtendedEnvironment environment;
    const Extended one = Extended::FromInteger(1);
    const Extended margin = Extended::FromFields(
        false, Extended::kBias - 58, Extended::kIntegerBit);  // 32 units in the last place
    const Extended approximate = ScaleByPowerOfTen(one, j);
    return {approximate * (one - margin), approximate * (one + margin)};
}

// The bounds for every power of ten a double can come near, made once.
constexpr int kTableLow = -330, kTableHigh = 330;

const Bounds* DoubleRangeBounds() {
    static const auto table = [] {
        std::vector<Bounds> bounds;
        for (int j = kTableLow; j <= kTableHigh; ++j) {
            bounds.push_back(BoundsOf(j));
        }
        return bounds;
    }();
    return table.data() - kTableLow;
}

// x >= 10^j; only values very close to 10^j need the exact comparison.
bool AtLeastPowerOfTen(Extended x, int j) {
    const Bounds bounds = j >= kTableLow && j <= kTableHigh ? DoubleRangeBounds()[j] : BoundsOf(j);
    if (x >= bounds.above) {
        return true;
    }
    if (x <= bounds.below) {
        return false;
    }
    return AtLeastPowerOfTenExact(x, j);
}

}  // namespace

int DecimalExponent(Extended x) {
    // x lies in [2^(b-1), 2^b), so floor(log10 x) is k or k + 1 with
    // k = floor((b-1) * log10 2); 646456993 / 2^31 is log10 2 closely enough
    // for every extended exponent.
    const int b = x.ToBinary().exponent + 64;
    const int k = static_cast<int>((static_cast<std::int64_t>(b - 1) * 646456993) >> 31);
    return AtLeastPowerOfTen(x, k + 1) ? k + 2 : k + 1;
}
