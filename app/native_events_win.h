// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows messages to the program's windows, seen before Qt handles them.

#include <QAbstractNativeEventFilter>

class QObject;

// Installs `filter` for the application's messages until `context` is
// destroyed, then removes and deletes it.
void InstallNativeEventFilter(QObject* context, QAbstractNativeEventFilter* filter);
