// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/decimal_digits.h"

#include <utility>

#include "calc/decimal_exponent.h"
#include "calc/power_of_ten.h"

namespace {

constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;

// Drops the trailing decimal zeros of a non-zero value with at most 15
// trailing zeros: 8, 4, 2 and 1 of them, each taken at most once. Gives how
// many it dropped.
int DropTrailingZeros(std::uint64_t& value) {
    int dropped = 0;
    for (const auto& [power, zeros] : {std::pair{100'000'000ULL, 8}, std::pair{10'000ULL, 4},
                                       std::pair{100ULL, 2}, std::pair{10ULL, 1}}) {
        if (value % power == 0) {
            value /= power;
            dropped += zeros;
        }
    }
    return dropped;
}

int DigitCount(std::uint64_t value) {
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// The integer value of x when it is a whole number below 10^15, else 0.
// For these every step of the eighteen-digit algorithm is exact (one
// multiplication by an exact 10^(18-E) into a product below 10^18), so
// their digits are simply their own.
std::uint64_t SmallWholeNumber(Extended x) {
    const auto [significand, exponent] = x.ToBinary();  // x = significand * 2^exponent
    if (exponent < -63 || exponent > -14 || (significand << (exponent + 64)) != 0) {
        return 0;
    }
    const std::uint64_t value = significand >> -exponent;
    return value < kTenTo15 ? value : 0;
}

// x * 10^scale rounded to an integer, to nearest with ties to even, for a
// product between 10^17 and 10^18: the scaling in the extended format, then
// the rounding as a shift.
std::uint64_t EighteenDigits(Extended x, int scale) {
    const ExtendedEnvironment environment;  // the scaling's inexact flag stays here
    const auto [significand, exponent] = ScaleByPowerOfTen(x, scale).ToBinary();
    const int fractionBits = -exponent;  // 4 to 7 for these products
    const std::uint64_t whole = significand >> fractionBits;
    const std::uint64_t fraction = significand & ((std::uint64_t{1} << fractionBits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
    return whole + ((fraction > half || (fraction == half && (whole & 1) != 0)) ? 1 : 0);
}

}  // namespace

DecimalDigits FifteenDigits(Extended magnitude) {
    if (std::uint64_t whole = SmallWholeNumber(magnitude)) {
        const int exponent = DigitCount(whole);
        const int dropped = DropTrailingZeros(whole);
        return {whole, exponent - dropped, exponent};
    }
    // Eighteen digits from the extended product, rounded to an integer.
    int exponent = DecimalExponent(magnitude);
    std::uint64_t digits = EighteenDigits(magnitude, 18 - exponent);
    if (digits >= kTenTo18) {
        digits = kTenTo17;
        ++exponent;
    }
    // Fifteen digits, the sixteenth rounding half up.
    std::uint64_t significant = digits / 1000;
    if (digits % 1000 >= 500) {
        ++significant;
        if (significant == kTenTo15) {
            significant = kTenTo15 / 10;
            ++exponent;
        }
    }
    const int dropped = DropTrailingZeros(significant);
    return {significant, 15 - dropped, exponent};
}
