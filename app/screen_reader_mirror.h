// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screen readers of the system hear of the program's windows. The
// desktop systems read Qt's accessible objects themselves, through AT-SPI
// and UI Automation (screen_reader_mirror.cpp: nothing to do). In the
// browser Qt draws every window into one canvas and tells the browser
// nothing: screen_reader_mirror_wasm.cpp keeps the outline of the program's
// accessible objects (accessible_outline.h) in the page as elements the
// browser reads, follows every change Qt reports, gives the browser's focus
// to the element of the focused control, and passes what assistive
// technology does to an element (activate it, focus it, type into it) on to
// the control.

// From now on, for the program's whole life. Call once, after the
// application object exists.
void MirrorForScreenReaders();
