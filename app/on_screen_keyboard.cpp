// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop systems show their own on-screen keyboards.
#include "app/on_screen_keyboard.h"

void PrepareOnScreenKeyboard() {}
