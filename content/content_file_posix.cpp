// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <new>

#include "content/content_errors.h"

namespace {

// Closes the descriptor on every way out of the load.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The system's text for `error`: "No such file or directory".
[[noreturn]] void RaiseErrno(const QString& fileName, int error) {
    RaiseOpenError(fileName, QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

QByteArray ReadContentFile(const QString& fileName) {
    // O_NONBLOCK keeps a FIFO put in a content file's place from hanging the
    // window; it changes nothing for a regular file.
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        RaiseErrno(fileName, errno);
    }
    const FileDescriptor file(fd);

    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        RaiseErrno(fileName, errno);
    }
    // A folder opens read-only here; it is still no file to read.
    if (S_ISDIR(info.st_mode)) {
        RaiseErrno(fileName, EISDIR);
    }

    QByteArray bytes;
    try {
        bytes = QByteArray(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory();
    }

    // The size the file had when opened is what we read; a file that shrinks
    // meanwhile gives what it still holds.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            RaiseErrno(fileName, errno);
        }
        if (count == 0) {
            break;
        }
        done += count;
    }
    bytes.truncate(done);
    return bytes;
}
