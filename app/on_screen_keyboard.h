// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard that a touch screen shows for a field. The desktop systems
// show their own where they have one (on_screen_keyboard.cpp: nothing to do
// here). In the browser (on_screen_keyboard_wasm.cpp) the program asks for
// the device's numeric keyboard for the fields that take digits, and turns
// what that keyboard sends into the keys and text the fields expect: Qt
// takes the program's own input context through QT_IM_MODULE.

// Before the application object exists: where the screen has touch, the
// fields get the numeric keyboard. A browser without touch keeps Qt's own
// handling.
void PrepareOnScreenKeyboard();
