#include "content/lesson_text.h"

#include <new>

#include "content/content_errors.h"
#include "content/content_file.h"
#include "content/memo_text.h"
#include "content/text_decoding.h"

QString LessonText::FileName() const {
    switch (kind_) {
        case Kind::Introduction:
            return QStringLiteral("uvod.txt");
        case Kind::AdvancedSolution:
            return QStringLiteral("M5.txt");
        case Kind::Fragment:
            break;
    }
    switch (shape_) {
        case ShapeKind::Rectangle:
            return QStringLiteral("M1.txt");
        case ShapeKind::Triangle:
            return QStringLiteral("M2.txt");
        case ShapeKind::Trapezoid:
            return QStringLiteral("M3.txt");
        case ShapeKind::Circle:
            return QStringLiteral("M4.txt");
    }
    Q_UNREACHABLE();
}

void LoadLessonText(const LessonText& lesson, QPlainTextEdit& memo) {
    const QByteArray bytes = ReadContentFile(lesson.FileName());
    QString text;
    try {
        text = DecodeLessonText(bytes);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(u"Out of memory");
    }
    ReplaceMemoText(memo, text);
}
