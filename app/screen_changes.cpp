// SPDX-License-Identifier: GPL-3.0-or-later
// On the desktop the window system keeps the windows on their screens.
#include "app/screen_changes.h"

void PrepareScreenScale() {}

void WatchScreenChanges(QObject*, QWidget*) {}
