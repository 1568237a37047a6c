// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/title.h"

// Cuts the path down to a caption, step by step.
QString ProgramTitle(const QString& programPath) {
    QString name = programPath.left(255);
    // Without a slash lastIndexOf gives -1, so mid(0) keeps everything.
    name = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name;
}
