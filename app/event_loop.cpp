// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/event_loop.h"

#include <QDialog>
#include <QGuiApplication>
#include <cstdlib>

int RunEventLoop() {
    return QCoreApplication::exec();
}

void WatchLastWindowClosed(QObject* context, std::function<void()> closed) {
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, context, std::move(closed));
}

void ShowModal(std::unique_ptr<QDialog> box, std::function<void()> closed) {
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    box.reset();
    closed();
}

void EndProgram(int code) {
    std::exit(code);
}
