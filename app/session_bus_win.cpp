// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session_bus.h"

// Windows has no user session bus socket, and Qt there talks to no D-Bus:
// nothing is started, so nothing needs keeping from starting.
bool SessionBusPresent(const char* address, const char*) {
    return address != nullptr;
}

void KeepFromStartingASessionBus() {}
