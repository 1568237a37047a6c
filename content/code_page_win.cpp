// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/code_page.h"

#include <windows.h>

#include <limits>

QString DecodeCodePage(QByteArrayView bytes) {
    QStringDecoder named = NamedCodePageDecoder();
    if (named.isValid()) {
        return named.decode(bytes);
    }
    if (bytes.isEmpty()) {
        return QString();
    }
    // The system's own conversion from its ANSI code page: every byte gives a
    // character. It counts in int; a longer text goes in pieces, which is the
    // same for a single-byte code page.
    QString text;
    constexpr qsizetype kPiece = std::numeric_limits<int>::max() / 2;
    for (qsizetype start = 0; start < bytes.size(); start += kPiece) {
        const QByteArrayView piece = bytes.sliced(start, std::min(kPiece, bytes.size() - start));
        const int length = ::MultiByteToWideChar(CP_ACP, 0, piece.data(),
                                                 static_cast<int>(piece.size()), nullptr, 0);
        const qsizetype offset = text.size();
        text.resize(offset + length);
        ::MultiByteToWideChar(CP_ACP, 0, piece.data(), static_cast<int>(piece.size()),
                              reinterpret_cast<wchar_t*>(text.data() + offset), length);
    }
    return text;
}
