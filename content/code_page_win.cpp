// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/code_page.h"

#include <windows.h>

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

// The Windows code page a name spells, or 0 when it spells none this
// system has. Qt for Windows has no codecs of its own beyond the Unicode
// ones and Latin-1, so the usual names are read here:
//   "windows-1251", "cp1251" -> 1251   "IBM852", "ibm-852" -> 852
//   "ISO-8859-2", "iso8859_2" -> 28592   "KOI8-R" -> 20866   "Cyrillic" -> 0
UINT CodePageNamed(const QByteArray& name) {
    static const QRegularExpression kNumbered(
        QStringLiteral("^(?:windows|cp|ibm|ms)[-_]?(\\d{3,5})$|^iso[-_]?8859[-_](\\d{1,2})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(name).trimmed();
    UINT page = 0;
    if (const QRegularExpressionMatch m = kNumbered.match(text); m.hasMatch()) {
        page = m.hasCaptured(1) ? m.captured(1).toUInt() : 28590 + m.captured(2).toUInt();
    } else if (text.compare(QLatin1String("KOI8-R"), Qt::CaseInsensitive) == 0) {
        page = 20866;
    } else if (text.compare(QLatin1String("KOI8-U"), Qt::CaseInsensitive) == 0) {
        page = 21866;
    }
    return page != 0 && ::IsValidCodePage(page) ? page : 0;
}

// The system's own conversion from `page`: in a single-byte code page every
// byte gives a character. It counts in int; a longer text goes in pieces,
// which is the same for a single-byte code page.
QString Decode(UINT page, QByteArrayView bytes) {
    QString text;
    constexpr qsizetype kPiece = std::numeric_limits<int>::max() / 2;
    for (qsizetype start = 0; start < bytes.size(); start += kPiece) {
        const QByteArrayView piece = bytes.sliced(start, std::min(kPiece, bytes.size() - start));
        const int length = ::MultiByteToWideChar(page, 0, piece.data(),
                                                 static_cast<int>(piece.size()), nullptr, 0);
        const qsizetype offset = text.size();
        text.resize(offset + length);
        ::MultiByteToWideChar(page, 0, piece.data(), static_cast<int>(piece.size()),
                              reinterpret_cast<wchar_t*>(text.data() + offset), length);
    }
    return text;
}

}  // namespace

QString DecodeCodePage(QByteArrayView bytes) {
    QStringDecoder named = NamedCodePageDecoder();
    if (named.isValid()) {
        return named.decode(bytes);
    }
    const UINT page = CodePageNamed(qgetenv(kCodePageVariable));
    return Decode(page != 0 ? page : CP_ACP, bytes);
}
