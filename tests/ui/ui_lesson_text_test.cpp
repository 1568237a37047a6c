// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/lesson_text.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "content/content_errors.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/system_facts.h"
#include "ui/memo_text.h"
#include "ui/window_errors.h"

// Runs the lesson loader against real files in a scratch folder and reads the result back from a
// QPlainTextEdit panel. Every test function and every data row gets a new folder and a new panel;
// the test writes bytes, calls LoadLessonText and compares what MemoText returns, with line breaks
// as CR LF. The tests cover file choice, decoding, reloading an unchanged or edited text, and
// failures, which must leave the panel's text as it was. The metatype declaration lets LessonText
// values travel through the data tables, which store them as QVariant.
Q_DECLARE_METATYPE(LessonText)

class LessonTextTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and again before each data row, so no text,
    // cursor or file carries over from one row to the next.
    void init() {
        folder_ = std::make_unique<ScratchDirectory>();
        memo_ = std::make_unique<QPlainTextEdit>();
        // A known starting text: the failure tests look for "Memo1" afterwards to prove that a
        // failed load changed nothing.
        memo_->setPlainText(QStringLiteral("Memo1"));
    }
    void cleanup() {
        memo_.reset();
        folder_.reset();
    }

    void loadsTheLessonsFile_data() {
        QTest::addColumn<LessonText>("lesson");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("introduction") << LessonText::Introduction() << "uvod.txt";
        QTest::newRow("rectangle") << LessonText::Fragment(ShapeKind::Rectangle) << "M1.txt";
        QTest::newRow("triangle") << LessonText::Fragment(ShapeKind::Triangle) << "M2.txt";
        QTest::newRow("trapezoid") << LessonText::Fragment(ShapeKind::Trapezoid) << "M3.txt";
        QTest::newRow("circle") << LessonText::Fragment(ShapeKind::Circle) << "M4.txt";
        QTest::newRow("advanced") << LessonText::AdvancedSolution() << "M5.txt";
    }
    void loadsTheLessonsFile() {
        QFETCH(LessonText, lesson);
        QFETCH(QString, fileName);
        QCOMPARE(lesson.FileName(), fileName);
        // All six files exist and each names itself in its text, so reading the wrong one shows up
        // as a different text, not as an open error.
        for (const char* name : {"uvod.txt", "M1.txt", "M2.txt", "M3.txt", "M4.txt", "M5.txt"}) {
            folder_->Write(name, QByteArray("Text of ") + name + "\nline 2");
        }
        LoadLessonText(lesson, *memo_);
        QCOMPARE(MemoText(*memo_), "Text of " + fileName + "\r\nline 2");
        // The bare LF must become a real paragraph break: two lines, two blocks.
        QCOMPARE(memo_->document()->blockCount(), 2);
    }

    void showsTheDecodedText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // The mark EF BB BF selects UTF-8: C5 99 gives U+0159 and C3 AD gives U+00ED. The next row
        // has the same two letters as single bytes without a mark.
        QTest::newRow("utf8_czech")
            << QByteArray("\xEF\xBB\xBF\xC5\x99\xC3\xAD") << QString::fromUtf16(u"\u0159\u00ED");
        QTest::newRow("windows1250_czech")
            << QByteArray("\xF8\xED") << QString::fromUtf16(u"\u0159\u00ED");
        QTest::newRow("lf_only") << QByteArray("a\nb\n") << "a\r\nb\r\n";
        QTest::newRow("cr_only") << QByteArray("a\rb") << "a\r\nb";
        // The length is given because the literal contains zero bytes. Read as UTF-16LE after the
        // mark FF FE, the first character is zero, so the text ends before the "a".
        QTest::newRow("utf32le_empties") << QByteArray("\xFF\xFE\0\0a\0\0\0", 8) << "";
        QTest::newRow("empty_file_empties") << QByteArray() << "";
        QTest::newRow("mark_only_empties") << QByteArray("\xFE\xFF") << "";
        // Without the length 9, QByteArray would itself stop at the zero byte and the loader would
        // never see "ef".
        QTest::newRow("cut_at_nul") << QByteArray("ab\r\ncd\0ef", 9) << "ab\r\ncd";
        // The literal is in two parts because "b" is a hex digit and would otherwise become part
        // of the escape \xA0. QPlainTextEdit's own toPlainText() returns U+00A0 as an ordinary
        // space, so MemoText has to read the panel another way.
        QTest::newRow("no_break_space_kept") << QByteArray(
                                                    "a\xA0"
                                                    "b")
                                             << QString::fromUtf16(u"a\u00A0b");
        // Characters the panel's document takes for block and frame marks.
        QTest::newRow("paragraph_separator_kept") << QByteArray(
                                                         "\xEF\xBB\xBF"
                                                         "a\xE2\x80\xA9"
                                                         "b\r\nc")
                                                  << QString::fromUtf16(u"a\u2029b\r\nc");
        // UTF-16LE puts the low byte first: D0 FD is U+FDD0, 61 00 is "a", D1 FD is U+FDD1.
        QTest::newRow("frame_marks_kept") << QByteArray("\xFF\xFE\xD0\xFD\x61\x00\xD1\xFD", 8)
                                          << QString::fromUtf16(u"\uFDD0a\uFDD1");
    }
    void showsTheDecodedText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        folder_->Write("uvod.txt", bytes);
        LoadLessonText(LessonText::Introduction(), *memo_);
        QCOMPARE(MemoText(*memo_), shown);
    }

    // The texts equal to what the panel holds after loading them.
    void equalTextLeavesThePanelAlone_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lines") << QByteArray("first line\r\nsecond line\r\nthird line");
        // The file has bare LF while the panel reads back CR LF, so the comparison has to be made
        // on the converted text, not on the file's bytes.
        QTest::newRow("final_break") << QByteArray("first line\nsecond line\n");
        QTest::newRow("no_break_space") << QByteArray("first\xA0line\r\nsecond line");
        QTest::newRow("line_separator") << QByteArray(
            "\xEF\xBB\xBF"
            "first\xE2\x80\xA8line");
        QTest::newRow("paragraph_separator") << QByteArray(
            "\xEF\xBB\xBF"
            "first\xE2\x80\xA9line\r\nsecond");
        QTest::newRow("frame_marks") << QByteArray(
            "\xEF\xBB\xBF"
            "fir\xEF\xB7\x90st\xEF\xB7\x91line");
    }
    void equalTextLeavesThePanelAlone() {
        QFETCH(QByteArray, bytes);
        folder_->Write("uvod.txt", bytes);
        LoadLessonText(LessonText::Introduction(), *memo_);
        // Selects characters 3 to 7, which every row is long enough for. Setting the text again
        // would reset the cursor, so a surviving selection shows that the panel was not rewritten.
        QTextCursor cursor = memo_->textCursor();
        cursor.setPosition(3);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        memo_->setTextCursor(cursor);

        // Created after the first load, so it counts only changes made by the second.
        QSignalSpy changes(memo_.get(), &QPlainTextEdit::textChanged);
        LoadLessonText(LessonText::Introduction(), *memo_);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(memo_->textCursor().anchor(), 3);
        QCOMPARE(memo_->textCursor().position(), 7);
    }

    void equalTextKeepsTheScrollPosition() {
        QByteArray lines;
        for (int i = 0; i < 200; ++i) {
            lines += "line " + QByteArray::number(i) + "\r\n";
        }
        folder_->Write("uvod.txt", lines);
        // Differs only by an extra first line, so it is just as scrollable; a scroll value of 0
        // then means a real return to the top, not a text too short to scroll.
        folder_->Write("M1.txt", "other\r\n" + lines);
        memo_->resize(200, 100);
        memo_->show();
        LoadLessonText(LessonText::Introduction(), *memo_);
        memo_->moveCursor(QTextCursor::End);
        const int scrolled = memo_->verticalScrollBar()->value();
        // Without this, a panel that never scrolled would pass the next comparison with 0 equal to
        // 0.
        QVERIFY(scrolled > 0);

        LoadLessonText(LessonText::Introduction(), *memo_);
        QCOMPARE(memo_->verticalScrollBar()->value(), scrolled);

        // A different text is shown from its first line.
        LoadLessonText(LessonText::Fragment(ShapeKind::Rectangle), *memo_);
        QCOMPARE(memo_->verticalScrollBar()->value(), 0);
        QCOMPARE(memo_->textCursor().position(), 0);
    }

    void editedTextIsPutBackWhole() {
        folder_->Write("uvod.txt", "Introduction");
        LoadLessonText(LessonText::Introduction(), *memo_);
        // Typing goes in at the cursor, so it is first moved behind the last character.
        memo_->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo_.get(), "xy");
        QCOMPARE(MemoText(*memo_), "Introductionxy");

        LoadLessonText(LessonText::Introduction(), *memo_);
        QCOMPARE(MemoText(*memo_), "Introduction");

        // An edit shows also in a text with characters the document holds
        // as breaks; the panel then reads as it shows them.
        folder_->Write("uvod.txt",
                       "\xEF\xBB\xBF"
                       "a\xE2\x80\xA9"
                       "b");
        LoadLessonText(LessonText::Introduction(), *memo_);
        memo_->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo_.get(), "x");
        // The same separator reads as CR LF after the edit but as U+2029 after a fresh load, so
        // what MemoText returns depends on whether the text was changed since loading.
        QCOMPARE(MemoText(*memo_), "a\r\nbx");
        LoadLessonText(LessonText::Introduction(), *memo_);
        QCOMPARE(MemoText(*memo_), QString::fromUtf16(u"a\u2029b"));
    }

    void failedLoadKeepsThePanelsText_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("missing") << false;
        QTest::newRow("folder") << true;
    }
    void failedLoadKeepsThePanelsText() {
        QFETCH(bool, folder);
        if (folder) {
            // A directory with the lesson's file name exists but cannot be opened as a file. The
            // relative path relies on the scratch folder being the current directory.
            QVERIFY(QDir().mkdir("M5.txt"));
        }
        // Only the start of the message is compared, as the rest may differ between the two rows.
        const QString expected = QStringLiteral("Cannot open file \"%1\". ")
                                     .arg(QDir::toNativeSeparators(folder_->Path() + "/M5.txt"));
        try {
            LoadLessonText(LessonText::AdvancedSolution(), *memo_);
            QFAIL("no error");
        } catch (const EFOpenError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(expected), error.what());
        }
        QCOMPARE(MemoText(*memo_), "Memo1");
    }

    // A damaged UTF-8 text fails like a missing file, rather than emptying
    // the panel without a word.
    void invalidUtf8FailsTheLoadAndKeepsThePanelsText() {
        // C3 opens a two-byte sequence, but 28 is no continuation byte (80 to BF). The mark has
        // already settled on UTF-8, so the bytes are not retried as Windows-1250.
        folder_->Write("M2.txt", "\xEF\xBB\xBF\xC3\x28");
        try {
            LoadLessonText(LessonText::Fragment(ShapeKind::Triangle), *memo_);
            QFAIL("no error");
        } catch (const EEncodingError& error) {
            QCOMPARE(error.what(),
                     "No mapping for the Unicode character exists in the target multi-byte code "
                     "page");
        }
        QCOMPARE(MemoText(*memo_), "Memo1");
    }

    void loadClosesTheFile() {
        folder_->Write("uvod.txt", "text");
        // Counted after Write, so that only the two loads can change the number: one that succeeds
        // and one that throws because M5.txt was never written.
        const int before = OpenFileCount();
        LoadLessonText(LessonText::Introduction(), *memo_);
        QVERIFY_THROWS_EXCEPTION(EFOpenError,
                                 LoadLessonText(LessonText::AdvancedSolution(), *memo_));
        QCOMPARE(OpenFileCount(), before);
    }

    // The limit is inclusive: 0 and kMemoCapacity pass, and one more throws. An exception from
    // either of the first two calls would escape and fail the test.
    void capacityEndsAtTheLimit() {
        CheckMemoCapacity(0);
        CheckMemoCapacity(kMemoCapacity);
        try {
            CheckMemoCapacity(kMemoCapacity + 1);
            QFAIL("no error");
        } catch (const EOutOfResources& error) {
            QCOMPARE(error.what(), "Text exceeds memo capacity");
        }
    }

  private:
    std::unique_ptr<ScratchDirectory> folder_;
    std::unique_ptr<QPlainTextEdit> memo_;
};

// Supplies main() with the QApplication that widgets need before they can be created.
QTEST_MAIN(LessonTextTest)
#include "ui_lesson_text_test.moc"
