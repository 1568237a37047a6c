// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/text_decoding.h"

#include "content/code_page.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QtEndian>

#include "content/content_errors.h"

namespace {

// A fault anywhere fails the whole text: showing it with replacement
// characters, or showing nothing, would hide from the teacher that the file
// is damaged.
QString DecodeStrictUtf8(QByteArrayView bytes) {
    // Stateless: a sequence cut at the end is an error, not a pending state.
    // ConvertInitialBom: a second mark is a character of the text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw EEncodingError(
            u"No mapping for the Unicode character exists in the target multi-byte code page");
    }
    return text;
}

// Code units exactly as stored: Qt's own UTF-16 decoder would replace lone
// surrogates.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian) {
    QString text(bytes.size() / 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar* unit = reinterpret_cast<const uchar*>(bytes.data()) + 2 * i;
        out[i] = bigEndian ? qFromBigEndian<quint16>(unit) : qFromLittleEndian<quint16>(unit);
    }
    return text;
}

QString UniformLineBreaks(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            result += u"\r\n";
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else if (c == u'\n') {
            result += u"\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

QString DecodeLessonText(const QByteArray& bytes) {
    static constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF", 3);
    static constexpr QByteArrayView kUtf16LeMark("\xFF\xFE", 2);
    static constexpr QByteArrayView kUtf16BeMark("\xFE\xFF", 2);

    QString text;
    if (bytes.startsWith(kUtf8Mark)) {
        text = DecodeStrictUtf8(QByteArrayView(bytes).sliced(kUtf8Mark.size()));
    } else if (bytes.startsWith(kUtf16LeMark)) {
        text = DecodeUtf16(QByteArrayView(bytes).sliced(kUtf16LeMark.size()), false);
    } else if (bytes.startsWith(kUtf16BeMark)) {
        text = DecodeUtf16(QByteArrayView(bytes).sliced(kUtf16BeMark.size()), true);
    } else {
        text = DecodeCodePage(bytes);
    }
    return UniformLineBreaks(text);
}
