// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/content_file.h"

#include <QDir>
#include <new>

#include "content/content_errors.h"

QByteArray ReadContentFile(const QString& fileName) {
    SystemFile file(fileName);
    QByteArray bytes;
    try {
        bytes = QByteArray(file.Size(), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory();
    }
    // The size the file had when opened is what we read; a file that shrinks
    // meanwhile gives what it still holds.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 count = file.Read(bytes.data() + done, bytes.size() - done);
        if (count == 0) {
            break;
        }
        done += count;
    }
    bytes.truncate(done);
    return bytes;
}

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
