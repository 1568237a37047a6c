// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "content/content_file.h"
#include "tests/support/system_facts.h"

// Answers taken from the C library, signals and /proc, with nothing kept between calls.
QString MissingFileReason() {
    return TrimReasonText(QString::fromLocal8Bit(std::strerror(ENOENT)));
}

void EndTheSession() {
    // raise returns only after a handler, if one is set, has run.
    std::raise(SIGTERM);
}

bool SessionEndEndsTheProcess() {
    return false;
}

QString ProgramFileSuffix() {
    return QString();
}

int OpenFileCount() {
    // The listing's own descriptor is counted too, so compare two counts.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                   .size());
}
