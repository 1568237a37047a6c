// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window menu of a window's frame (restore, move, size, minimise,
// maximise, close), opened from the frame's icon or with Alt+Space. On the
// desktop the window system's frame has it (window_menu.cpp: nothing to do).
// The page draws the frames itself (window_menu_wasm.cpp): the program opens
// the menu for the frame's icon and Alt+Space, as the desktop does.

class QObject;

// For every window of the program, for as long as `context` lives.
void InstallWindowMenus(QObject* context);
