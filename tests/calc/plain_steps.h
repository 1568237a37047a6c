// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number conversion's steps written out plainly on x87 arithmetic and
// strings: the yardstick the tests and the fuzzer compare the fast conversion
// with, bit for bit and character for character.

#include <optional>
#include <string>
#include <string_view>

// The reading: the accumulator, then the scaling, each step rounded to the
// extended format; nullopt for a text that fails.
std::optional<long double> PlainParse(std::u16string_view text, char16_t separator);

// The general format: the decimal exponent, eighteen digits from one
// scaling, fifteen rounded half up, one of the three layouts.
std::u16string PlainFormat(long double value, char16_t separator);
