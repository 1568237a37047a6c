// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_steps.h"

#include <string>

#include "calc/decimal_exponent.h"
#include "calc/power_of_ten.h"

namespace {

// x rounded to an integer, to nearest with ties to even: the exact value
// significand * 2^exponent cut at the binary point. For 0 <= x < 2^63.
long long RoundToInteger(Extended x) {
    const auto [significand, exponent] = x.ToBinary();
    // The value is a whole number already, and x below 2^63 keeps the shifted significand within
    // 64 bits.
    if (exponent >= 0) {
        return static_cast<long long>(significand << exponent);
    }
    // The significand is below 2^64, so from exponent -65 down the value is under one half and
    // rounds to 0. From -64 up, the 128-bit shift below loses no bit of the fraction.
    if (exponent < -64) {
        return 0;
    }
    const unsigned __int128 scaled = static_cast<unsigned __int128>(significand) << 64 >> -exponent;
    long long whole = static_cast<long long>(scaled >> 64);
    const auto fraction = static_cast<std::uint64_t>(scaled);
    const std::uint64_t half = std::uint64_t{1} << 63;
    // 2.5 leaves whole = 2 and a fraction of exactly half, and stays 2 because 2 is even; 3.5 goes
    // up to 4.
    if (fraction > half || (fraction == half && (whole & 1) != 0)) {
        ++whole;
    }
    return whole;
}

}  // namespace

// The reading as the plain steps, in the program's mode: every step rounded
// to the extended format, an infinity meaning overflow.
std::optional<Extended> PlainParse(std::u16string_view t, char16_t separator) {
    const auto isDigit = [&t](std::size_t k) {
        return k < t.size() && t[k] >= u'0' && t[k] <= u'9';
    };
    std::size_t i = 0;
    while (i < t.size() && t[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i++] == u'-';
    }
    const std::size_t start = i;
    // Stands before the first Extended operation and lives to the end of the function, so
    // accumulation, scaling and sign all run under it.
    const ExtendedEnvironment environment;
    const Extended ten = Extended::FromInteger(10);
    Extended a;
    long long fractionDigits = 0, exponent = 0;
    for (; isDigit(i); ++i) {
        a = a * ten + Extended::FromInteger(t[i] - u'0');
    }
    if (i < t.size() && t[i] == separator) {
        // Digits after the separator go into the same accumulator and are only counted: "1,25e3"
        // gives a = 125 and fractionDigits = 2, so the scale below is 3 - 2 = 1.
        for (++i; isDigit(i); ++i, ++fractionDigits) {
            a = a * ten + Extended::FromInteger(t[i] - u'0');
        }
    }
    // Nothing was consumed after the sign. A separator alone moves i and so gets past this test.
    if (i == start) {
        return std::nullopt;
    }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            negativeExponent = t[i++] == u'-';
        }
        // Stopping at 500 bounds the exponent by 4999 (499 * 10 + 9). In "1e5000" the last 0 stays
        // unread, and the test for leftover text turns the reading into nullopt.
        for (; isDigit(i) && exponent < 500; ++i) {
            exponent = exponent * 10 + (t[i] - u'0');
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    while (i < t.size() && t[i] == u' ') {
        ++i;
    }
    // An accumulator that overflowed fails here, even if a negative exponent would have brought
    // the value back into range.
    if (i != t.size() || a.IsInfinite()) {
        return std::nullopt;
    }
    a = ScaleByPowerOfTen(a, exponent - fractionDigits);
    if (a.IsInfinite()) {
        return std::nullopt;
    }
    return negative ? -a : a;
}

// The general format as the plain steps on the extended arithmetic and
// strings: the decimal exponent, eighteen digits from one scaling, fifteen
// rounded half up.
std::u16string PlainFormat(Extended v, char16_t separator) {
    // Returns before the sign is looked at, so a negative zero or subnormal also gives "0".
    if (v.IsZero() || v.IsSubnormal()) {
        return u"0";
    }
    const ExtendedEnvironment environment;
    const Extended m = v.Abs();
    int e = DecimalExponent(m);
    long long n = RoundToInteger(ScaleByPowerOfTen(m, 18 - e));
    // Rounding can carry into a nineteenth digit. Going back to 10^17 with e one higher keeps d at
    // eighteen digits, which the index 15 below relies on.
    if (n == 1'000'000'000'000'000'000LL) {
        n = 100'000'000'000'000'000LL;
        ++e;
    }
    std::string d = std::to_string(n);
    // The sixteenth digit alone decides, and it has to be read before the resize drops it.
    const bool up = d[15] >= '5';
    d.resize(15);
    if (up) {
        int i = 14;
        for (; i >= 0 && d[i] == '9'; --i) {
            d[i] = '0';
        }
        // All fifteen digits were nines: 999999999999999 becomes the single digit 1 with e one
        // higher.
        if (i < 0) {
            d.assign(1, '1');
            ++e;
        } else {
            ++d[i];
        }
    }
    while (d.size() > 1 && d.back() == '0') {
        d.pop_back();
    }
    const std::u16string digits(d.begin(), d.end());
    std::u16string out = v.Negative() ? u"-" : u"";
    // The value is 0.digits * 10^e, so the printed exponent is e - 1. 10^15 has e = 16 and gives
    // 1E15; 0.0001 has e = -3 and is still written out, with three zeros after the separator.
    if (e > 15 || e < -3) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += separator;
            out += digits.substr(1);
        }
        const std::string exponent = std::to_string(e - 1);
        out += u'E';
        out.append(exponent.begin(), exponent.end());
    } else if (e >= 1) {
        if (static_cast<int>(digits.size()) <= e) {
            out += digits + std::u16string(e - digits.size(), u'0');
        } else {
            out += digits.substr(0, e);
            out += separator;
            out += digits.substr(e);
        }
    } else {
        out += u'0';
        out += separator;
        out.append(-e, u'0');
        out += digits;
    }
    return out;
}
