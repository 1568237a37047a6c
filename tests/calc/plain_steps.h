// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number conversion's steps written out plainly on the extended
// arithmetic and strings: the yardstick the tests and the fuzzer compare the
// fast conversion with, bit for bit and character for character.

#include <optional>
#include <string>
#include <string_view>

#include "calc/extended.h"

// The reading: the accumulator, then the scaling, each step rounded to the
// extended format; nullopt for a text that fails.
std::optional<Extended> PlainParse(std::u16string_view text, char16_t separator);

// The general format: the decimal exponent, eighteen digits from one
// scaling, fifteen rounded half up, one of the three layouts.
std::u16string PlainFormat(Extended value, char16_t separator);
