// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/code_page.h"

namespace {

// Czech lesson texts written without a mark are Windows-1250.
constexpr char kDefaultCodePage[] = "windows-1250";

}  // namespace

QString DecodeCodePage(QByteArrayView bytes) {
    QStringDecoder decoder = NamedCodePageDecoder();
    if (!decoder.isValid()) {
        decoder = QStringDecoder(kDefaultCodePage, QStringConverter::Flag::Stateless);
    }
    if (!decoder.isValid()) {
        // Only a Qt built without ICU lacks Windows-1250; Latin-1 still reads
        // every byte.
        return QString::fromLatin1(bytes);
    }
    return decoder.decode(bytes);
}
