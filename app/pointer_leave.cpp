// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop systems tell a window when the pointer leaves it.
#include "app/pointer_leave.h"

void WatchPointerLeavingScreen() {}
