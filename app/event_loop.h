// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's event loop and its end. One source file for the desktop
// systems (event_loop.cpp) and one for the browser (event_loop_wasm.cpp). In
// the browser Qt's own loop leaves main by a JavaScript exception, and the
// glue of C++ exception handling answers it in every frame under the loop by
// freeing that frame's stack, the application object's included.

#include <functional>

class QObject;

// Runs the event loop until QCoreApplication::exit(code); returns code.
int RunEventLoop();

// Calls `closed` from the event loop once the last of the program's windows
// has closed, for as long as `context` lives (Qt itself says so only in its
// own application loop).
void WatchLastWindowClosed(QObject* context, std::function<void()> closed);

// Ends the process with `code` once the program has cleaned up. In the
// browser main has been suspended and resumed by the event loop, and what it
// returns reaches no one: the page learns of the end only here.
[[noreturn]] void EndProgram(int code);
