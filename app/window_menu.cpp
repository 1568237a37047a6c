// SPDX-License-Identifier: GPL-3.0-or-later
// On the desktop the window system's frame has the window menu.
#include "app/window_menu.h"

void InstallWindowMenus(QObject*) {}
