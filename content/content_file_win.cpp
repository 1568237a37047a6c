// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/content_file.h"

#include <windows.h>

#include <QDir>
#include <algorithm>

namespace {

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

HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

SystemFile::SystemFile(const QString& fileName) : fileName_(fileName) {
    // Others may read the file while we do, but a file someone is writing
    // stays theirs: the open fails with the sharing violation.
    const QString nativeName = QDir::toNativeSeparators(fileName);
    const HANDLE handle =
        ::CreateFileW(reinterpret_cast<const wchar_t*>(nativeName.utf16()), GENERIC_READ,
                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        RaiseLastError(fileName_);
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

SystemFile::~SystemFile() {
    ::CloseHandle(HandleOf(handle_));
}

qint64 SystemFile::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(HandleOf(handle_), &size)) {
        RaiseLastError(fileName_);
    }
    return size.QuadPart;
}

qint64 SystemFile::Read(char* buffer, qint64 count) {
    // One call reads at most a DWORD's worth; the caller asks again.
    const DWORD wanted = static_cast<DWORD>(std::min<qint64>(count, 1 << 30));
    DWORD done = 0;
    if (!::ReadFile(HandleOf(handle_), buffer, wanted, &done, nullptr)) {
        RaiseLastError(fileName_);
    }
    return done;
}
