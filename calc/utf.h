// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between the program's UTF-16 texts and UTF-8.

#include <string>
#include <string_view>

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
//   u"ř" -> "\xC5\x99"   u"\xD800" -> "\xEF\xBF\xBD"
std::string ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16 for the tests, the benchmark and the fuzzers, which write
// their texts in UTF-8; invalid sequences become U+FFFD, one per byte.
//   "\xC5\x99" -> u"ř"   "\xC3(" -> u"\xFFFD("
std::u16string FromUtf8(std::string_view text);
