// SPDX-License-Identifier: GPL-3.0-or-later
// In the browser there is no session to end: the page's life is the
// program's, and closing the page ends both.
#include "app/session_end.h"

void WatchSessionEnd(QObject*, std::function<void()>) {}
