// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/text_decoding.h"
#include "content/code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/content_errors.h"
#include "qt_printers.h"
#include "tests/support/system_facts.h"

namespace {

// Checks how the bytes of a lesson text become a string: the byte-order mark or the code page
// picks the encoding, and line breaks are made uniform. Tables of cases hold the raw bytes next to
// the expected UTF-16 or describe a fault, and parameterised tests run DecodeLessonText over them.
// The small converters pass explicit lengths, so NUL characters in a case are not lost. The code
// page comes from an environment variable, so tests that depend on it hold a guard object while
// they decode.
QByteArray Bytes(std::string_view bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Copies the code units without checking them, so lone surrogates reach the comparison unchanged.
QString Text(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

// The views point into string literals, which live as long as the program, so nothing needs to own
// them.
struct DecodeCase {
    const char* name;
    std::string_view bytes;
    std::u16string_view expected;
};

using namespace std::string_view_literals;

// "Příliš žluťoučký kůň" in each encoding a lesson file may use.
constexpr std::u16string_view kCzech =
    u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148";
// Macros, because only literals can be joined with the byte-order mark at compile time.
#define CZECH_UTF8 \
    "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"
#define CZECH_1250 "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2"

// The sv suffix keeps the full length of a literal, including NUL bytes, and applies to all the
// pieces joined with it. Many literals are split because a hex escape takes in each hex digit that
// follows: "\xFF" "a" is two bytes, whereas "\xFFa" would be a single escape too large for a char.
const DecodeCase kDecodeCases[] = {
    // Byte-order marks.
    {"utf8_mark", "\xEF\xBB\xBF" CZECH_UTF8 ""sv, kCzech},
    {"utf16le_mark",
     "\xFF\xFE"
     "a\0\x59\x01"sv,
     u"a\u0159"},
    {"utf16be_mark",
     "\xFE\xFF"
     "\0a\x01\x59"sv,
     u"a\u0159"},
    {"utf8_second_mark_is_text",
     "\xEF\xBB\xBF\xEF\xBB\xBF"
     "a"sv,
     u"\uFEFFa"},
    {"partial_utf8_mark_is_code_page", "\xEF\xBB"sv, u"\u010F\u00BB"},
    {"single_ff_is_code_page", "\xFF"sv, u"\u02D9"},
    // No mark: Windows-1250.
    {"no_mark_windows1250", CZECH_1250 ""sv, kCzech},
    {"utf8_without_mark_read_as_code_page", "\xC5\x99"sv, u"\u0139\u2122"},
    // Bytes Windows-1250 leaves undefined are kept as the C1 characters
    // of the same number, not lost.
    {"windows1250_undefined_bytes_kept", "a\x81\x83\x88\x90\x98"sv,
     u"a\u0081\u0083\u0088\u0090\u0098"},
    {"utf8_noncharacter_is_text",
     "\xEF\xBB\xBF"
     "\xEF\xBF\xBF"sv,
     u"\uFFFF"},
    // UTF-16: code units as they are, a stray last byte dropped.
    {"utf16le_odd_length",
     "\xFF\xFE"
     "a\0b"sv,
     u"a"},
    {"utf16be_odd_length",
     "\xFE\xFF"
     "\0a\0"sv,
     u"a"},
    {"utf16le_lone_high_surrogate",
     "\xFF\xFE"
     "\x00\xD8"
     "a\0"sv,
     u"\xD800"
     "a"},
    {"utf16be_lone_low_surrogate",
     "\xFE\xFF"
     "\xDC\x00"sv,
     u"\xDC00"},
    {"utf32le_read_as_utf16le",
     "\xFF\xFE\0\0"
     "a\0\0\0"sv,
     u"\0a\0"sv},
    // Empty texts.
    {"empty", ""sv, u""},
    {"utf8_mark_only", "\xEF\xBB\xBF"sv, u""},
    {"utf16le_mark_only", "\xFF\xFE"sv, u""},
    {"utf16be_mark_only", "\xFE\xFF"sv, u""},
    // Line breaks.
    {"crlf_kept", "a\r\nb\r\n"sv, u"a\r\nb\r\n"},
    {"lf_only", "a\nb\n"sv, u"a\r\nb\r\n"},
    {"cr_only", "a\rb\r"sv, u"a\r\nb\r\n"},
    {"lf_cr_is_two_breaks", "a\n\rb"sv, u"a\r\n\r\nb"},
    {"cr_cr_lf_is_two_breaks", "a\r\r\nb"sv, u"a\r\n\r\nb"},
    {"no_final_break_added", "a\r\nb"sv, u"a\r\nb"},
    {"tabs_and_trailing_blanks_kept", "\ta  \r\n  "sv, u"\ta  \r\n  "},
    {"utf8_breaks_made_uniform",
     "\xEF\xBB\xBF"
     "a\rb\n"sv,
     u"a\r\nb\r\n"},
    {"utf16le_breaks_made_uniform",
     "\xFF\xFE"
     "a\0\n\0\r\0"sv,
     u"a\r\n\r\n"},
    // NUL stays in the text; the panel cuts there.
    {"nul_kept", "a\0b"sv, u"a\0b"sv},
};

class DecodeLessonTextTest : public ::testing::TestWithParam<DecodeCase> {};

// The cases without a mark expect Windows-1250, so they hold only while the code page variable
// names no other page.
TEST_P(DecodeLessonTextTest, Decodes) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeLessonText(Bytes(c.bytes)), Text(c.expected));
}

// The case names become part of the test names, so they must be unique and use just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, DecodeLessonTextTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Strict UTF-8: any fault fails the whole text with one error.
struct FaultCase {
    const char* name;
    std::string_view bytes;
};

// Each case starts with the UTF-8 mark, since unmarked bytes would be read in the code page and
// not checked. C3 needs a byte from 80 to BF behind it, and 28 is none; C5 at the end lacks its
// second byte. ED A0 80 would be the surrogate U+D800, C0 AF a slash in two bytes instead of one,
// and F4 90 80 80 would be U+110000, one past the last code point.
const FaultCase kUtf8Faults[] = {
    {"parenthesis_after_lead_byte", "\xEF\xBB\xBF\xC3\x28"sv},
    {"stray_ff_inside",
     "\xEF\xBB\xBF"
     "ab\xFF"
     "cd\r\nmore lines\r\n"sv},
    {"cut_at_end",
     "\xEF\xBB\xBF"
     "a\xC5"sv},
    {"encoded_surrogate",
     "\xEF\xBB\xBF"
     "\xED\xA0\x80"sv},
    {"overlong",
     "\xEF\xBB\xBF"
     "\xC0\xAF"sv},
    {"beyond_unicode",
     "\xEF\xBB\xBF"
     "\xF4\x90\x80\x80"sv},
    {"fault_behind_a_second_mark", "\xEF\xBB\xBF\xEF\xBB\xBF\x80"sv},
};

class Utf8FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Utf8FaultTest, FailsWithTheSystemsText) {
    try {
        const QString text = DecodeLessonText(Bytes(GetParam().bytes));
        // Reached only if nothing was thrown; the message then shows what the decoder made of the
        // faulty bytes.
        ADD_FAILURE() << "decoded without an error: " << text.toStdString();
    } catch (const EEncodingError& error) {
        EXPECT_STREQ(error.what(),
                     "No mapping for the Unicode character exists in the target multi-byte "
                     "code page");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8FaultTest, ::testing::ValuesIn(kUtf8Faults),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets the code page variable for one test and puts the old value back.
class CodePageVariable {
  public:
    // The old value is read in the initialiser list, before Set overwrites it. No value means that
    // the variable was not set, which is kept apart from an empty one.
    explicit CodePageVariable(std::optional<QByteArray> value)
        : previous_(qEnvironmentVariableIsSet(kCodePageVariable)
                        ? std::optional(qgetenv(kCodePageVariable))
                        : std::nullopt) {
        Set(value);
    }
    ~CodePageVariable() { Set(previous_); }

  private:
    // The environment belongs to the whole process, so two of these guards must not be used in
    // parallel. Nested ones restore correctly because they end in reverse order.
    static void Set(const std::optional<QByteArray>& value) {
        if (value) {
            qputenv(kCodePageVariable, *value);
        } else {
            qunsetenv(kCodePageVariable);
        }
    }
    std::optional<QByteArray> previous_;
};

struct CodePageCase {
    const char* name;
    std::optional<QByteArray> variable;
    std::u16string_view expected;  // of the bytes F8 9A
};

// F8 9A was a pair that tells the pages apart: the six named or default pages each give a
// different result. An empty or unknown name must give the same text as no variable at all.
const CodePageCase kCodePageCases[] = {
    {"unset_is_windows1250", std::nullopt, u"\u0159\u0161"},
    {"empty_is_windows1250", QByteArray(""), u"\u0159\u0161"},
    {"unknown_is_windows1250", QByteArray("no-such-code-page"), u"\u0159\u0161"},
    {"windows1252", QByteArray("windows-1252"), u"\u00F8\u0161"},
    {"windows1251", QByteArray("windows-1251"), u"\u0448\u0459"},
    {"iso_8859_2", QByteArray("ISO-8859-2"), u"\u0159\u009A"},
    {"ibm852", QByteArray("IBM852"), u"\u00B0\u00DC"},
    {"koi8_r", QByteArray("KOI8-R"), u"\u042C\u00A0"},
};

class CodePageTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTest, NamesTheCodePageOfUnmarkedTexts) {
    // Must be a named object: a temporary would restore the old value before the decoding starts.
    const CodePageVariable variable(GetParam().variable);
    // Where the variable is not read (the browser), every text is Windows-1250.
    const std::u16string_view expected =
        CodePageVariableRead() ? GetParam().expected : u"\u0159\u0161";
    EXPECT_EQ(DecodeLessonText(QByteArray("\xF8\x9A")), Text(expected));
}

// Windows-1250 leaves five bytes undefined; each still gives a character,
// the one of its own number, as Windows' and ICU's conversions do.
TEST(DefaultCodePageTest, UndefinedBytesGiveTheCharacterOfTheirNumber) {
    // Removes the variable, so the result does not depend on the environment the tests are started
    // in. The F8 at the end shows that ordinary bytes are still read as Windows-1250.
    const CodePageVariable variable(std::nullopt);
    EXPECT_EQ(DecodeLessonText(QByteArray("\x81\x83\x88\x90\x98\xF8")),
              Text(u"\u0081\u0083\u0088\u0090\u0098\u0159"));
}

TEST_P(CodePageTest, LeavesMarkedTextsAlone) {
    const CodePageVariable variable(GetParam().variable);
    // The mark outranks the code page: with it C5 99 is one character, while Windows-1250 would
    // make two of it, U+0139 and U+2122.
    EXPECT_EQ(DecodeLessonText(QByteArray("\xEF\xBB\xBF\xC5\x99")), QString::fromUtf16(u"\u0159"));
}

// Serves both tests of CodePageTest, so each of the eight settings runs once with unmarked and
// once with marked text.
INSTANTIATE_TEST_SUITE_P(Variable, CodePageTest, ::testing::ValuesIn(kCodePageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
