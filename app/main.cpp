// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry point.
#include "app/event_loop.h"
#include "app/session_bus.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    KeepFromStartingASessionBus();
    EndProgram(RunProgram(argc, argv));
}
