// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/system_facts.h"

#include <QDir>

// Swaps "/" for the system's own separator; on Linux nothing changes.
QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}
