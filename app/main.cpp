// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry point.
#include "app/session_bus.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    KeepFromStartingASessionBus();
    return RunProgram(argc, argv);
}
