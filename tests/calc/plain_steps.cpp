// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_steps.h"

#include <cmath>
#include <string>

#include "calc/decimal_exponent.h"
#include "calc/power_of_ten.h"

// The reading as the plain x87 steps, in the program's mode: every step
// rounded to the extended format, an infinity meaning overflow.
std::optional<long double> PlainParse(std::u16string_view t, char16_t separator) {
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
    long double a = 0;
    long long fractionDigits = 0, exponent = 0;
    for (; isDigit(i); ++i) {
        a = a * 10 + (t[i] - u'0');
    }
    if (i < t.size() && t[i] == separator) {
        for (++i; isDigit(i); ++i, ++fractionDigits) {
            a = a * 10 + (t[i] - u'0');
        }
    }
    if (i == start) {
        return std::nullopt;
    }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            negativeExponent = t[i++] == u'-';
        }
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
    if (i != t.size() || std::isinf(a)) {
        return std::nullopt;
    }
    a = ScaleByPowerOfTen(a, exponent - fractionDigits);
    if (std::isinf(a)) {
        return std::nullopt;
    }
    return negative ? -a : a;
}

// The general format as the plain steps on x87 arithmetic and strings: the
// decimal exponent, eighteen digits from one scaling, fifteen rounded half up.
std::u16string PlainFormat(long double v, char16_t separator) {
    if (v == 0 || std::fpclassify(v) == FP_SUBNORMAL) {
        return u"0";
    }
    const long double m = std::fabs(v);
    int e = DecimalExponent(m);
    long long n = std::llrint(ScaleByPowerOfTen(m, 18 - e));
    if (n == 1'000'000'000'000'000'000LL) {
        n = 100'000'000'000'000'000LL;
        ++e;
    }
    std::string d = std::to_string(n);
    const bool up = d[15] >= '5';
    d.resize(15);
    if (up) {
        int i = 14;
        for (; i >= 0 && d[i] == '9'; --i) {
            d[i] = '0';
        }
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
    std::u16string out = v < 0 ? u"-" : u"";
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
