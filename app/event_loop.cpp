// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/event_loop.h"

#include <QGuiApplication>
#include <cstdlib>

// Runs and ends the program through direct calls to Qt and the C++ runtime.
int RunEventLoop() {
    return QCoreApplication::exec();
}

void WatchLastWindowClosed(QObject* context, std::function<void()> closed) {
    // Destroying the context drops the connection.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, context, std::move(closed));
}

void EndProgram(int code) {
    std::exit(code);
}
