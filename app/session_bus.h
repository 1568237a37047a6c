// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the user's login has no D-Bus session bus (a kiosk or lab login, a
// plain X session), Qt's accessibility bridge would have libdbus start one
// (dbus-launch), which writes ~/.dbus/session-bus/… and leaves dbus-launch
// and dbus-daemon running after the program has ended. The program writes no
// files and leaves nothing running, so there it keeps libdbus from starting
// a bus; where a bus is present, accessibility works through it as before.
// One source file per system: session_bus_posix.cpp, session_bus_win.cpp.

// Whether libdbus would find a session bus without starting one: the
// address variable is set (to anything), or `runtimeDirectory` holds the
// user's bus socket "bus". Null stands for an unset variable.
bool SessionBusPresent(const char* address, const char* runtimeDirectory);

// Without a session bus, sets DBUS_SESSION_BUS_ADDRESS to "disabled:" for
// this process, which libdbus takes as no bus at all. Runs first in main,
// before Qt or any thread reads the environment.
void KeepFromStartingASessionBus();
