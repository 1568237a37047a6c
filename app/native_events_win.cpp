// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/native_events_win.h"

#include <QCoreApplication>

// Ties a native event filter's life to that of a context object.
void InstallNativeEventFilter(QObject* context, QAbstractNativeEventFilter* filter) {
    QCoreApplication::instance()->installNativeEventFilter(filter);
    QObject::connect(context, &QObject::destroyed, [filter] {
        // The context may be destroyed after the application object.
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(filter);
        }
        delete filter;
    });
}
