// SPDX-License-Identifier: GPL-3.0-or-later
// What hides a hint that is showing and when it comes back: a key press
// hides it at once, and it stays hidden while the mouse rests on the same
// control; it comes back on the next visit, also after the mouse has left
// the window. Qt's pause before a hint is a timer that sends the control a
// ToolTip event: the tests send that event where the pause would end.
#include <QHelpEvent>
#include <QToolTip>
#include <QWindow>
#include <QtTest>

#include "app/application.h"
#include "app_harness.h"
#include "ui/form1.h"
#include "ui/hints.h"
#include "ui/refused_key_notice.h"

namespace {

QString ShownHint() {
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The end of the pause with the mouse at `control`'s centre.
void PauseEnds(QWidget* control) {
    const QPoint centre = control->rect().center();
    QHelpEvent rest(QEvent::ToolTip, centre, control->mapToGlobal(centre));
    QApplication::sendEvent(control, &rest);
}

// The mouse comes onto the control and rests there.
void RestOn(QWidget* control) {
    QTest::mouseMove(control, control->rect().center());
    PauseEnds(control);
}

// Closes the hint and the notice that a test left showing.
void CloseLeftovers() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() &&
            (window->inherits("QTipLabel") || qobject_cast<RefusedKeyNotice*>(window))) {
            window->close();
        }
    }
}

}  // namespace

class HintsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        program_.Start();
        QVERIFY(program_.ShowMainWindow());
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    }
    void cleanup() {
        CloseLeftovers();
        QCOMPARE(program_.Finish(), QStringList());
    }

    // Whatever the key does in the field (takes a digit, refuses a letter,
    // moves the caret, nothing at all), the hint goes as the key goes down.
    void keyPressHidesTheHint_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fieldText");  // afterwards, from "10" with the caret at the end

        QTest::newRow("digit_typed") << int(Qt::Key_5) << "5"
                                     << "105";
        QTest::newRow("letter_refused") << int(Qt::Key_X) << "x"
                                        << "10";
        QTest::newRow("caret_moved") << int(Qt::Key_Left) << ""
                                     << "10";
        QTest::newRow("shift_alone") << int(Qt::Key_Shift) << ""
                                     << "10";
    }
    void keyPressHidesTheHint() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, fieldText);
        QLineEdit* const field = Form1->Edit1;
        const QString hint = Hint(field);
        RestOn(field);
        QCOMPARE(ShownHint(), hint);

        QTest::sendKeyEvent(QTest::Press, field, Qt::Key(key), text, Qt::NoModifier);
        QCOMPARE(ShownHint(), QString());
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key(key), text, Qt::NoModifier);
        QCOMPARE(field->text(), fieldText);

        // The mouse rests on: the pause ends again, the hint stays hidden.
        QTest::mouseMove(field, field->rect().center() + QPoint(2, 0));
        PauseEnds(field);
        QCOMPARE(ShownHint(), QString());

        // The next visit shows it again.
        RestOn(Form1->Edit2);
        RestOn(field);
        QCOMPARE(ShownHint(), hint);
    }

    // A hint that has shown comes back when the mouse has left the window
    // and come back onto the same control, whether the hint was still
    // showing when the mouse left or had gone. The system may tell the
    // control under the mouse (a desktop), or only the window, whose
    // control Qt then tells (the web page's canvas, see pointer_leave.h).
    void hintComesBackAfterTheMouseLeftTheWindow_data() {
        QTest::addColumn<bool>("stillShowing");
        QTest::addColumn<bool>("windowToldOnly");
        QTest::newRow("left_while_showing") << true << false;
        QTest::newRow("left_after_it_went") << false << false;
        QTest::newRow("window_told_while_showing") << true << true;
        QTest::newRow("window_told_after_it_went") << false << true;
    }
    void hintComesBackAfterTheMouseLeftTheWindow() {
        QFETCH(bool, stillShowing);
        QFETCH(bool, windowToldOnly);
        QLineEdit* const field = Form1->Edit1;
        RestOn(field);
        QCOMPARE(ShownHint(), Hint(field));
        if (!stillShowing) {
            QTest::keyClick(field, Qt::Key_End);
            QCOMPARE(ShownHint(), QString());
        }

        QWindow* const window = Form1->windowHandle();
        const QPoint inWindow = field->mapTo(Form1, field->rect().center());
        if (windowToldOnly) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(window, &leave);
            QVERIFY(!field->underMouse());
            // Back over the field with nothing said of entering, as the
            // browser's Qt moves the mouse after it comes back to the page.
            QTest::mouseMove(window, inWindow);
        } else {
            QTest::mouseMove(Form1, QPoint(-40, inWindow.y()));
            QVERIFY(!field->underMouse());
            QTest::mouseMove(Form1, inWindow);
            QVERIFY(field->underMouse());
        }
        PauseEnds(field);
        QCOMPARE(ShownHint(), Hint(field));
    }

  private:
    ProgramUnderTest program_;
};

GEOMETRIE_APP_TEST_MAIN(HintsTest)
#include "app_hints_test.moc"
