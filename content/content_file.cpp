#include "content/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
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

[[noreturn]] void RaiseOpenError(const QString& fileName, int error) {
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
    const QString reason = TrimReasonText(QString::fromLocal8Bit(std::strerror(error)));
    throw EFOpenError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason).toStdU16String());
}

}  // namespace

QString TrimReasonText(QString reason) {
    qsizetype length = reason.size();
    while (length > 0 && (reason[length - 1] == u'.' || reason[length - 1].unicode() <= 32)) {
        --length;
    }
    reason.truncate(length);
    return reason;
}

QByteArray ReadContentFile(const QString& fileName) {
    // O_NONBLOCK keeps a FIFO put in a content file's place from hanging the
    // window; it changes nothing for a regular file.
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        RaiseOpenError(fileName, errno);
    }
    const FileDescriptor file(fd);

    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        RaiseOpenError(fileName, errno);
    }
    // A folder opens read-only here; it is still no file to read.
    if (S_ISDIR(info.st_mode)) {
        RaiseOpenError(fileName, EISDIR);
    }

    QByteArray bytes;
    try {
        bytes = QByteArray(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(u"Out of memory");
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
            RaiseOpenError(fileName, errno);
        }
        if (count == 0) {
            break;
        }
        done += count;
    }
    bytes.truncate(done);
    return bytes;
}
