// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// A set address settles the question alone; without one, the socket file's type and owner decide,
// with no connection tried, and the environment changes only when both fail.
bool SessionBusPresent(const char* address, const char* runtimeDirectory) {
    if (address != nullptr) {
        return true;
    }
    // An empty value would otherwise give the path "/bus", in the root folder.
    if (runtimeDirectory == nullptr || *runtimeDirectory == '\0') {
        return false;
    }
    // As libdbus looks for it: a socket of this user's.
    const std::string socket = std::string(runtimeDirectory) + "/bus";
    struct stat info {};
    return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::getuid();
}

void KeepFromStartingASessionBus() {
    // True only with the address unset, so setenv overwrites no existing value.
    if (!SessionBusPresent(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                           std::getenv("XDG_RUNTIME_DIR"))) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
}
