#include "content/memo_text.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include "content/content_errors.h"

void CheckMemoCapacity(qsizetype length) {
    if (length > kMemoCapacity) {
        throw EOutOfResources(u"Text exceeds memo capacity");
    }
}

QString MemoText(const QPlainTextEdit& memo) {
    // toPlainText() would turn no-break spaces into blanks and line
    // separators into breaks; the blocks hold the characters as loaded.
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

void ReplaceMemoText(QPlainTextEdit& memo, const QString& text) {
    if (text == MemoText(memo)) {
        return;
    }
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const QString shown = nul < 0 ? text : text.first(nul);
    CheckMemoCapacity(shown.size());
    memo.setPlainText(shown);
    // setPlainText happens to leave the view at the top; nothing promises it.
    memo.moveCursor(QTextCursor::Start);
    memo.horizontalScrollBar()->setValue(0);
}
