// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the number conversion: ParseNumber, NarrowToDouble, FormatNumber.
//
// Input: one mode byte, then the text.
//   bit 0   separator: 0 '.', 1 ','
//   bit 1   text: 0 UTF-8 (invalid sequences become U+FFFD), 1 UTF-16LE
//   bit 2-3 the caller's floating-point mode for a second reading: the
//           program's own, rounding upward, a 53-bit significand (on the
//           x87), or a flag already raised
// Checks for every input:
//   - ParseNumber leaves the floating-point environment exactly as found,
//     whatever the caller's mode, and gives the same bits in every mode;
//   - it gives what the plain steps give (the accumulator, then the
//     scaling, each rounded to the extended format);
//   - FormatNumber of the extended value never throws, leaves the
//     environment as found, gives what the plain steps give, and its
//     text reads back;
//   - a value that narrows to a double keeps its 15-digit text through one
//     more reading and narrowing (but for the largest doubles, whose text
//     1.79769313486232E308 lies beyond the double range).

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "calc/errors.h"
#include "calc/floating_point.h"
#include "calc/number_text.h"
#include "calc/utf.h"
#include "exact_values.h"
#include "floating_point_state.h"
#include "plain_steps.h"

namespace {

enum class CallerMode { Program, RoundingUpward, ShortPrecision, FlagRaised };

// The program's mode with no flag raised. libFuzzer's own arithmetic runs
// between two inputs.
void ResetEnvironment() {
    SetUpFloatingPoint();
    ClearFloatingPointFlags();
}

// Puts the caller's mode in place.
void EnterMode(CallerMode mode) {
    ResetEnvironment();
    switch (mode) {
        case CallerMode::Program:
            return;
        case CallerMode::RoundingUpward:
            std::fesetround(FE_UPWARD);
            return;
        case CallerMode::ShortPrecision:
            SetShortPrecision();
            return;
        case CallerMode::FlagRaised:
            std::feraiseexcept(FE_DIVBYZERO | FE_INEXACT);
            return;
    }
}

void LeaveMode(CallerMode mode) {
    if (mode == CallerMode::ShortPrecision) {
        RestorePrecision();
    }
    ResetEnvironment();
}

[[noreturn]] void Fail(const char* what, std::u16string_view text,
                       std::u16string_view detail = {}) {
    std::fprintf(stderr, "\n*** %s\n    text:   \"%s\"\n", what, ToUtf8(text).c_str());
    if (!detail.empty()) {
        std::fprintf(stderr, "    detail: \"%s\"\n", ToUtf8(detail).c_str());
    }
    std::abort();
}

std::optional<Extended> Parse(std::u16string_view text, const NumberFormat& format) {
    try {
        return ParseNumber(text, format);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// ParseNumber in the given mode; the environment must come back as it was.
std::optional<Extended> ParseInMode(std::u16string_view text, const NumberFormat& format,
                                    CallerMode mode) {
    EnterMode(mode);
    const FloatingPointState before = CurrentFloatingPointState();
    const std::optional<Extended> value = Parse(text, format);
    const bool unchanged = CurrentFloatingPointState() == before;
    LeaveMode(mode);
    if (!unchanged) {
        Fail("ParseNumber changed the floating-point environment", text);
    }
    return value;
}

std::u16string FormatChecked(Extended value, const NumberFormat& format, std::u16string_view text) {
    ResetEnvironment();
    const FloatingPointState before = CurrentFloatingPointState();
    std::u16string formatted;
    try {
        formatted = FormatNumber(value, format);
    } catch (...) {
        Fail("FormatNumber threw", text);
    }
    if (CurrentFloatingPointState() != before) {
        Fail("FormatNumber changed the floating-point environment", text, formatted);
    }
    const std::u16string reference = PlainFormat(value, format.DecimalSeparator);
    if (formatted != reference) {
        Fail("FormatNumber differs from the plain steps", text, formatted + u" / " + reference);
    }
    return formatted;
}

// NarrowToDouble is a store into a double: it leaves the environment as found.
std::optional<double> Narrow(Extended value, std::u16string_view text) {
    ResetEnvironment();
    const FloatingPointState before = CurrentFloatingPointState();
    std::optional<double> narrowed;
    try {
        narrowed = NarrowToDouble(value);
    } catch (const EOverflow&) {
    }
    const bool unchanged = CurrentFloatingPointState() == before;
    ResetEnvironment();
    if (!unchanged) {
        Fail("NarrowToDouble changed the floating-point environment", text);
    }
    return narrowed;
}

std::u16string DecodeInput(const std::uint8_t* data, std::size_t size, bool utf16) {
    if (!utf16) {
        return FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFloatingPoint();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    const NumberFormat format{(mode & 1) != 0 ? u',' : u'.'};
    const std::u16string text = DecodeInput(data + 1, size - 1, (mode & 2) != 0);
    const auto callerMode = static_cast<CallerMode>((mode >> 2) & 3);

    const std::optional<Extended> value = ParseInMode(text, format, CallerMode::Program);
    if (callerMode != CallerMode::Program) {
        const std::optional<Extended> again = ParseInMode(text, format, callerMode);
        if (value.has_value() != again.has_value() || (value && !SameBits(*value, *again))) {
            Fail("ParseNumber depends on the caller's floating-point mode", text);
        }
    }

    const std::optional<Extended> reference = PlainParse(text, format.DecimalSeparator);
    if (value.has_value() != reference.has_value() || (value && !SameBits(*value, *reference))) {
        Fail("ParseNumber differs from the plain steps", text);
    }
    if (!value) {
        return 0;
    }

    // Every finite extended value has a text, and that text reads back.
    const std::u16string extendedText = FormatChecked(*value, format, text);
    if (!Parse(extendedText, format)) {
        Fail("the text of the extended value does not read back", text, extendedText);
    }

    const std::optional<double> narrowed = Narrow(*value, text);
    if (!narrowed) {
        return 0;
    }
    const std::u16string shown = FormatChecked(Extended::FromDouble(*narrowed), format, text);
    const std::optional<Extended> reread = Parse(shown, format);
    if (!reread) {
        Fail("the text of the double does not read back", text, shown);
    }
    const std::optional<double> renarrowed = Narrow(*reread, shown);
    if (!renarrowed) {
        // The one exception: fifteen digits round the largest doubles up to
        // 1.79769313486232E308, beyond the double range.
        std::u16string largest = u"1.79769313486232E308";
        largest[1] = format.DecimalSeparator;
        if (shown != largest && shown != u"-" + largest) {
            Fail("the text of the double does not narrow", text, shown);
        }
        return 0;
    }
    const std::u16string shownAgain =
        FormatChecked(Extended::FromDouble(*renarrowed), format, text);
    if (shownAgain != shown) {
        Fail("the 15-digit text changes when read again", text, shown + u" -> " + shownAgain);
    }
    return 0;
}
