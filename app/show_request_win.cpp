// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/show_request.h"

#include <windows.h>

// Reduces the start-up information of the process to the three ways the program can show its
// window.
ShowRequest StartupShowRequest() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    // Without this flag wShowWindow carries no request, so it must not be read.
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0) {
        return ShowRequest::Normal;
    }
    switch (startup.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return ShowRequest::Maximized;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            return ShowRequest::MinimizedNoActivate;
        default:
            return ShowRequest::Normal;
    }
}
