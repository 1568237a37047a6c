// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/show_request.h"

// A constant answer keeps callers free of any system check.
ShowRequest StartupShowRequest() {
    return ShowRequest::Normal;
}
