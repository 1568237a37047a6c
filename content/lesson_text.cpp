// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/lesson_text.h"

#include "calc/shape_catalogue.h"
#include "content/content_file.h"
#include "content/text_decoding.h"

// Resolves a lesson to its file name, then reads and decodes that file, letting errors from either
// step through.
QString LessonText::FileName() const {
    switch (kind_) {
        case Kind::Introduction:
            return QStringLiteral("uvod.txt");
        case Kind::AdvancedSolution:
            return QStringLiteral("M5.txt");
        case Kind::Fragment:
            break;
    }
    // Only a Fragment gets here, so the Rectangle stored with the other kinds is never looked up.
    const std::u16string_view file = FactsOf(shape_).fragmentFile;
    return QString::fromUtf16(file.data(), static_cast<qsizetype>(file.size()));
}

QString ReadLessonText(const LessonText& lesson) {
    return DecodeLessonText(ReadContentFile(lesson.FileName()));
}
