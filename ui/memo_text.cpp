// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/memo_text.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVariant>

#include "content/lesson_text.h"
#include "ui/window_errors.h"

void CheckMemoCapacity(qsizetype length) {
    if (length > kMemoCapacity) {
        throw EOutOfResources(u"Text exceeds memo capacity");
    }
}

namespace {

// A loaded text that the panel's document cannot hold as it is (it takes
// U+2029, U+FDD0 and U+FDD1 for its own block and frame marks), kept with
// the text the document shows for it.
struct LoadedText {
    QString shown;
    QString exact;
};
constexpr char kLoadedTextProperty[] = "loadedText";

// The document's lines joined by CR LF. toPlainText() would turn no-break
// spaces into blanks and line separators into breaks; the blocks hold the
// characters as loaded.
QString DocumentText(const QPlainTextEdit& memo) {
    const QTextDocument& document = *memo.document();
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            text += u"\r\n";
        }
        text += block.text();
    }
    return text;
}

}  // namespace

Q_DECLARE_METATYPE(LoadedText)

QString MemoText(const QPlainTextEdit& memo) {
    QString text = DocumentText(memo);
    // As long as the document shows the loaded text unchanged, the panel
    // holds that text exactly.
    const QVariant loaded = memo.property(kLoadedTextProperty);
    if (loaded.isValid() && loaded.value<LoadedText>().shown == text) {
        return loaded.value<LoadedText>().exact;
    }
    return text;
}

void ReplaceMemoText(QPlainTextEdit& memo, const QString& text) {
    if (text == MemoText(memo)) {
        return;
    }
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const QString shown = nul < 0 ? text : text.first(nul);
    CheckMemoCapacity(shown.size());
    memo.setPlainText(shown);
    const QString documentText = DocumentText(memo);
    memo.setProperty(
        kLoadedTextProperty,
        documentText == shown ? QVariant() : QVariant::fromValue(LoadedText{documentText, shown}));
    // setPlainText happens to leave the view at the top; nothing promises it.
    memo.moveCursor(QTextCursor::Start);
    memo.horizontalScrollBar()->setValue(0);
}

void LoadLessonText(const LessonText& lesson, QPlainTextEdit& memo) {
    ReplaceMemoText(memo, ReadLessonText(lesson));
}
