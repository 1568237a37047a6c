#include "calc/number_text.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "calc/decimal_exponent.h"
#include "calc/errors.h"
#include "calc/power_of_ten.h"
#include "calc/x87.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reading a number runs with rounding to nearest, the 64-bit significand and
// no traps, and leaves the caller's floating-point environment as it was,
// with none of the reading's exception flags behind.
class ReadingEnvironment {
public:
    ReadingEnvironment() : callerControl_(x87::ControlWord()) {
        callerHadFlags_ = (x87::StatusWord() & x87::kExceptionFlags) != 0;
        if (callerHadFlags_) {
            std::fegetenv(&callerEnvironment_);
        }
        const std::uint16_t wanted = (callerControl_ & ~x87::kModeBits) | x87::kProgramControlWord;
        changedControl_ = wanted != callerControl_;
        if (changedControl_) {
            x87::SetControlWord(wanted);
        }
    }

    ~ReadingEnvironment() {
        if (callerHadFlags_) {
            std::fesetenv(&callerEnvironment_);
            return;
        }
        x87::ClearExceptions();
        if (changedControl_) {
            x87::SetControlWord(callerControl_);
        }
    }

    ReadingEnvironment(const ReadingEnvironment&) = delete;
    ReadingEnvironment& operator=(const ReadingEnvironment&) = delete;

private:
    std::uint16_t callerControl_;
    bool callerHadFlags_ = false;
    bool changedControl_ = false;
    std::fenv_t callerEnvironment_{};
};

// The scan itself; false for a text that is not a number or leaves the
// extended range.
bool ReadNumber(std::u16string_view text, char16_t separator, long double& result) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const std::size_t numberStart = i;

    long double a = 0;
    while (i < n && IsDigit(text[i])) {
        a = a * 10 + static_cast<int>(text[i] - u'0');
        ++i;
    }
    long long fractionDigits = 0;
    if (i < n && text[i] == separator) {
        ++i;
        while (i < n && IsDigit(text[i])) {
            a = a * 10 + static_cast<int>(text[i] - u'0');
            ++i;
            ++fractionDigits;
        }
    }
    if (i == numberStart) {
        return false;
    }

    long long exponent = 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        // The exponent takes digits until it reaches 500, so at most four.
        while (i < n && IsDigit(text[i])) {
            exponent = exponent * 10 + (text[i] - u'0');
            ++i;
            if (exponent >= 500) {
                break;
            }
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    while (i < n && text[i] == u' ') {
        ++i;
    }
    if (i != n) {
        return false;
    }

    // With traps masked an overflow leaves an infinity, and from finite
    // digits and powers of ten nothing else can be invalid. Checked before
    // scaling too, because a large negative scale turns anything into zero.
    if (std::isinf(a)) {
        return false;
    }
    a = ScaleByPowerOfTen(a, exponent - fractionDigits);
    if (std::isinf(a)) {
        return false;
    }
    result = negative ? -a : a;
    x87::Settle(result);
    return true;
}

std::u16string ConversionMessage(std::u16string_view text) {
    std::u16string message;
    message.reserve(text.size() + 40);
    message += u'\'';
    message += text;
    message += u"' is not a valid floating point value";
    return message;
}

// The largest magnitude that still rounds to a finite double: DBL_MAX plus
// half a unit in its last place, 2^1024 - 2^970 (a tie, which rounds to even,
// that is up).
constexpr long double kDoubleOverflowThreshold = 0x1.fffffffffffff8p1023L;

constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;

// Writes the decimal digits of `value` (no leading zeros) ending at `end`;
// returns the first written position.
char16_t* WriteDigitsBackwards(std::uint64_t value, char16_t* end) {
    do {
        *--end = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

}  // namespace

NumberFormat& ProgramNumberFormat() {
    static NumberFormat format;
    return format;
}

long double ParseNumber(std::u16string_view text, const NumberFormat& format) {
    long double value = 0;
    bool ok;
    {
        ReadingEnvironment environment;
        ok = ReadNumber(text, format.DecimalSeparator, value);
    }
    if (!ok) {
        throw EConvertError(ConversionMessage(text));
    }
    return value;
}

double NarrowToDouble(long double value) {
    if (std::fabs(value) >= kDoubleOverflowThreshold) {
        throw EOverflow(u"Floating point overflow");
    }
    return static_cast<double>(value);
}

std::u16string FormatNumber(long double value, const NumberFormat& format) {
    switch (std::fpclassify(value)) {
        case FP_NAN:
            return u"NAN";
        case FP_INFINITE:
            return value < 0 ? u"-INF" : u"INF";
        case FP_ZERO:
        case FP_SUBNORMAL:
            return u"0";
        default:
            break;
    }
    const bool negative = std::signbit(value);
    const long double magnitude = std::fabs(value);

    // Eighteen digits from the extended product, rounded to an integer.
    int exponent = DecimalExponent(magnitude);
    auto digits = static_cast<std::uint64_t>(std::llrint(ScaleByPowerOfTen(magnitude, 18 - exponent)));
    if (digits >= kTenTo18) {
        digits = kTenTo17;
        ++exponent;
    }

    // Fifteen digits, the sixteenth rounding half up.
    std::uint64_t significant = digits / 1000;
    if (digits % 1000 >= 500) {
        ++significant;
        if (significant == kTenTo15) {
            significant = 1;
            ++exponent;
        }
    }
    while (significant % 10 == 0) {
        significant /= 10;
    }

    char16_t digitBuffer[20];
    const char16_t* const digitsEnd = digitBuffer + 20;
    const char16_t* const first = WriteDigitsBackwards(significant, digitBuffer + 20);
    const auto count = static_cast<int>(digitsEnd - first);

    std::u16string out;
    out.reserve(24);
    if (negative) {
        out += u'-';
    }
    if (exponent > 15 || exponent < -3) {
        out += first[0];
        if (count > 1) {
            out += format.DecimalSeparator;
            out.append(first + 1, digitsEnd);
        }
        out += u'E';
        const int shown = exponent - 1;
        if (shown < 0) {
            out += u'-';
        }
        char16_t exponentBuffer[8];
        const char16_t* const exponentEnd = exponentBuffer + 8;
        const char16_t* const exponentFirst =
            WriteDigitsBackwards(static_cast<std::uint64_t>(std::abs(shown)), exponentBuffer + 8);
        out.append(exponentFirst, exponentEnd);
    } else if (exponent >= 1) {
        if (count <= exponent) {
            out.append(first, digitsEnd);
            out.append(exponent - count, u'0');
        } else {
            out.append(first, first + exponent);
            out += format.DecimalSeparator;
            out.append(first + exponent, digitsEnd);
        }
    } else {
        out += u'0';
        out += format.DecimalSeparator;
        out.append(-exponent, u'0');
        out.append(first, digitsEnd);
    }
    return out;
}
