// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the decoding of lesson texts: any bytes, with or without a
// byte-order mark, must decode without a crash into a text whose line breaks
// are all CR LF (no CR without an LF after it, no LF without a CR before it),
// or fail with the encoding error (only a UTF-8 text may).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "content/content_errors.h"
#include "content/text_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString text;
    try {
        text = DecodeLessonText(bytes);
    } catch (const EEncodingError&) {
        if (!bytes.startsWith("\xEF\xBB\xBF")) {
            std::fprintf(stderr, "\n*** encoding error in a text not marked as UTF-8\n");
            std::abort();
        }
        return 0;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool loneCr = text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n');
        const bool loneLf = text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r');
        if (loneCr || loneLf) {
            std::fprintf(stderr, "\n*** lone %s at %lld of %lld characters\n", loneCr ? "CR" : "LF",
                         static_cast<long long>(i), static_cast<long long>(text.size()));
            std::abort();
        }
    }
    return 0;
}
