// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's start-up in its fixed order, from the floating-point set-up
// to the end of the event loop.

#include <functional>

class TApplication;

// Returns the program's exit code. `beforeWindow` runs once the application
// object exists, before the main window is built (benchmarks watch the
// start-up from there).
int RunProgram(int argc, char** argv, const std::function<void(TApplication&)>& beforeWindow = {});
