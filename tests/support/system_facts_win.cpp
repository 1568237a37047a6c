// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "content/content_file.h"
#include "tests/support/system_facts.h"
#include "tests/support/system_texts_win.h"

// Gets its answers straight from the Windows API: error texts from the system's message table,
// trimmed by TrimReasonText, the session's end as thread messages, and open files as a handle
// count.
QString SystemReasonText(unsigned long error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast; LocalFree must release it.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString reason = QString::fromWCharArray(text, static_cast<qsizetype>(length));
    LocalFree(text);
    return TrimReasonText(reason);
}

QString MissingFileReason() {
    return SystemReasonText(ERROR_FILE_NOT_FOUND);
}

void EndTheSession() {
    // Posting returns at once; the query is queued ahead of the end notice.
    PostThreadMessageW(GetCurrentThreadId(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    PostThreadMessageW(GetCurrentThreadId(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
}

bool SessionEndEndsTheProcess() {
    return true;
}

QString ProgramFileSuffix() {
    return QStringLiteral(".exe");
}

int OpenFileCount() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return static_cast<int>(count);
}
