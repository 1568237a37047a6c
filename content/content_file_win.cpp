// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/content_file.h"

#include <windows.h>

#include <QDir>
#include <algorithm>
#include <new>

#include "calc/errors.h"

namespace {

// Closes the handle on every way out of the load.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { ::CloseHandle(handle_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// The system's text for `error`, in the system's language:
// "The system cannot find the file specified."
QString SystemErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return QStringLiteral("System error %1").arg(error);
    }
    const QString reason = QString::fromWCharArray(text, static_cast<qsizetype>(length));
    ::LocalFree(text);
    return reason;
}

[[noreturn]] void RaiseLastError(const QString& fileName) {
    RaiseOpenError(fileName, SystemErrorText(::GetLastError()));
}

}  // namespace

QByteArray ReadContentFile(const QString& fileName) {
    // Others may read the file while we do, but a file someone is writing
    // stays theirs: the open fails with the sharing violation.
    const QString nativeName = QDir::toNativeSeparators(fileName);
    const HANDLE handle =
        ::CreateFileW(reinterpret_cast<const wchar_t*>(nativeName.utf16()), GENERIC_READ,
                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        RaiseLastError(fileName);
    }
    const FileHandle file(handle);

    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        RaiseLastError(fileName);
    }
    QByteArray bytes;
    try {
        bytes = QByteArray(static_cast<qsizetype>(size.QuadPart), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory();
    }

    // The size the file had when opened is what we read; a file that shrinks
    // meanwhile gives what it still holds.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const DWORD wanted = static_cast<DWORD>(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        DWORD count = 0;
        if (!::ReadFile(file.get(), bytes.data() + done, wanted, &count, nullptr)) {
            RaiseLastError(fileName);
        }
        if (count == 0) {
            break;
        }
        done += count;
    }
    bytes.truncate(done);
    return bytes;
}
