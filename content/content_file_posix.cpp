// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

// The system's text for `error`: "No such file or directory".
[[noreturn]] void RaiseErrno(const QString& fileName, int error) {
    RaiseOpenError(fileName, QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

SystemFile::SystemFile(const QString& fileName) : fileName_(fileName) {
    // O_NONBLOCK keeps a FIFO put in a content file's place from hanging the
    // window; it changes nothing for a regular file.
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        RaiseErrno(fileName_, errno);
    }
    handle_ = fd;
    struct stat info {};
    const int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error != 0) {
        // The destructor runs only for a constructed object.
        ::close(fd);
        RaiseErrno(fileName_, error);
    }
}

SystemFile::~SystemFile() {
    ::close(static_cast<int>(handle_));
}

qint64 SystemFile::Size() const {
    struct stat info {};
    if (::fstat(static_cast<int>(handle_), &info) != 0) {
        RaiseErrno(fileName_, errno);
    }
    return info.st_size;
}

qint64 SystemFile::Read(char* buffer, qint64 count) {
    for (;;) {
        const ssize_t done = ::read(static_cast<int>(handle_), buffer, static_cast<size_t>(count));
        if (done >= 0) {
            return done;
        }
        if (errno != EINTR) {
            RaiseErrno(fileName_, errno);
        }
    }
}
