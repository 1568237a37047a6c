// SPDX-License-Identifier: GPL-3.0-or-later
// In the browser a text without a mark is always Windows-1250, the Czech
// texts' code page: a page has no environment to name another. Qt for
// WebAssembly has no codecs beyond Unicode and Latin-1, so the C library's
// iconv decodes.
#include <iconv.h>

#include <cstring>

#include "content/code_page.h"

QString DecodeCodePage(QByteArrayView bytes) {
    const iconv_t decoder = ::iconv_open("UTF-16LE", "windows-1250");
    if (decoder == reinterpret_cast<iconv_t>(-1)) {
        return QString::fromLatin1(bytes);
    }
    // One UTF-16 unit a byte: every character of the code page is in the
    // Basic Multilingual Plane.
    QString text(bytes.size(), Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = inLeft * sizeof(char16_t);
    while (inLeft > 0 &&
           ::iconv(decoder, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        // A byte the code page leaves undefined (81 83 88 90 98) gives the
        // character of the same number, as Windows' own conversion does:
        //   81 -> U+0081
        const char16_t same = static_cast<unsigned char>(*in);
        std::memcpy(out, &same, sizeof same);
        ++in;
        --inLeft;
        out += sizeof same;
        outLeft -= sizeof same;
    }
    ::iconv_close(decoder);
    return text;
}
