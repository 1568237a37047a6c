// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of the user's session (log-off, shut-down), which ends the program
// at once with exit code 0. One source file per system: session_end_posix.cpp
// (a hang-up or termination request, SIGHUP or SIGTERM), session_end_win.cpp
// (the system's query and notice of the session's end; the process ends
// within the notice, as the system may kill it once it is answered),
// session_end_wasm.cpp (none: the page's life is the program's).

#include <functional>

class QObject;

// Calls `ended` from the event loop, also while a modal box is open, when the
// session ends; for as long as `context` lives. Call once. On Windows the
// process then ends at once with exit code 0.
void WatchSessionEnd(QObject* context, std::function<void()> ended);
