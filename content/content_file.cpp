// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/content_file.h"

#include <QDir>

#include "content/content_errors.h"

QString TrimReasonText(QString reason) {
    qsizetype length = reason.size();
    while (length > 0 && (reason[length - 1] == u'.' || reason[length - 1].unicode() <= 32)) {
        --length;
    }
    reason.truncate(length);
    return reason;
}

void RaiseOpenError(const QString& fileName, const QString& reason) {
    // The path as the system writes it: backslashes on Windows.
    const QString path =
        QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(fileName)));
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(path, TrimReasonText(reason))
                          .toStdU16String());
}
