// SPDX-License-Identifier: GPL-3.0-or-later
// On the desktop Qt's clipboard is the system's, and answers at once.
#include "ui/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void QueryClipboardText(QObject*, std::function<void(bool)> done) {
    done(!QGuiApplication::clipboard()->text().isEmpty());
}

void FetchClipboardText(QObject*, std::function<void()> done) {
    done();
}
