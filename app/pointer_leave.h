// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pointer leaving the screen the program shows on, told to the window it
// was in as every leaving is: Qt passes it on to the control under the
// pointer, whose hint may then show again on the next visit. A desktop
// system tells it itself (pointer_leave.cpp: nothing to do). In the browser
// the screen is the page's canvas, and Qt for WebAssembly tells no window
// when the pointer leaves the canvas straight from it (it does only where the
// pointer first crosses the canvas around the window): pointer_leave_wasm.cpp
// listens for it on the canvas and tells the window.

// From now on, for the program's whole life. Call once.
void WatchPointerLeavingScreen();
