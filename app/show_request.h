// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program was asked to show its window when it was started (a
// shortcut's "Run: maximised", `start /max`). One source file per system:
// show_request_posix.cpp (no such request exists: always Normal),
// show_request_win.cpp (the start-up information the program was given).

enum class ShowRequest { Normal, Maximized, MinimizedNoActivate };

ShowRequest StartupShowRequest();
