// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on the shown window: Tab and Shift+Tab through the tab stops,
// the arrow keys through every control that can take the focus (selecting
// shapes on the way), push buttons deaf to Enter and Esc, and fields that take
// typed digits only while pasted text goes in as it is.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

#include "app/application.h"
#include "app_harness.h"
#include "content/jpeg_picture.h"
#include "ui/form1.h"

namespace {

// Null for a name that no direct child of the window has. The tests use the result unchecked, so
// the names in their tables must match the object names exactly.
QWidget* Control(const QString& name) {
    return Form1->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

// The placeholder tells a window without focus apart from a focused widget that has no name, which
// would give an empty string.
QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
}

// Looks up the focused widget at each call, so consecutive presses follow the focus as it moves.
// Some widget must have the focus.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

QString CheckedRadioButton() {
    for (QRadioButton* button :
         {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4}) {
        if (button->isChecked()) {
            return button->objectName();
        }
    }
    return {};
}

// The names come in a fixed order, so one comparison checks the disabled fields too: "Edit1 Edit2"
// also says that Edit3 to Edit6 are disabled.
QString EnabledInputs() {
    QStringList enabled;
    for (QLineEdit* field :
         {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6}) {
        if (field->isEnabled()) {
            enabled.append(field->objectName());
        }
    }
    return enabled.join(' ');
}

// Types `text` key by key, as a keyboard with those characters would.
void Type(QWidget* control, const QString& text) {
    for (QChar c : text) {
        // QTest can derive a key from a plain ASCII character only. Other characters need the key
        // code and the text given separately.
        if (c.unicode() < 0x80) {
            QTest::keyClick(control, c.toLatin1());
        } else {
            // The key code is that of the capital, as Qt's codes for letters are, while the text
            // stays as typed: "ě" (U+011B) is sent with the code of "Ě" (U+011A). A character
            // without a capital keeps its own code.
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        }
    }
}

QByteArray ShownPictureBytes() {
    // The cast gives null both when there is no picture and when it is of another kind. The result
    // is then empty and does not match a picture file that has content.
    const auto* picture = dynamic_cast<const JpegPicture*>(Form1->Image1->Picture.GetGraphic());
    return picture != nullptr ? picture->Bytes() : QByteArray();
}

}  // namespace

// Qt Test calls init and cleanup around each row of each table, so each row starts with a new
// application and a new window in the start-up state: RadioButton1 checked and only Edit1 and
// Edit2 enabled among the inputs. No row depends on what an earlier one selected or typed.
class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        program_.Start();
        // Without an active window no widget would have the focus, and Press would have nothing to
        // send its key to. A failure here keeps the test function from running.
        QVERIFY(program_.ShowMainWindow());
    }
    // Finish also reports windows left open and boxes not looked at, so a test that causes a
    // notice has to end it before it returns.
    void cleanup() { QCOMPARE(program_.Finish(), QStringList()); }

    // An empty shape means that no radio button is clicked and the start-up state is tested. The
    // first stop is where the round begins, so it has to be enabled in that state.
    void tabWalksTheTabStops_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QStringList>("stops");
        // Disabled fields are skipped; of the radio buttons only the checked
        // one is a stop; the read-only fields are stops.
        QTest::newRow("rectangle_at_start_up")
            << "" << QStringList{"Edit1", "Edit2", "RadioButton1", "Button1",   "Edit7",
                                 "Edit8", "Memo1", "Button2",      "CheckBox1", "CheckBox2"};
        // Choosing another shape changes the enabled fields and the stops with them: here Edit3
        // and Edit5 join, and RadioButton2 takes the place of RadioButton1.
        QTest::newRow("triangle_selected")
            << "RadioButton2"
            << QStringList{"Edit1", "Edit2", "Edit3", "RadioButton2", "Button1",   "Edit5",
                           "Edit7", "Edit8", "Memo1", "Button2",      "CheckBox1", "CheckBox2"};
        QTest::newRow("circle_selected")
            << "RadioButton4"
            << QStringList{"RadioButton4", "Button1", "Edit6",     "Edit7",    "Edit8",
                           "Memo1",        "Button2", "CheckBox1", "CheckBox2"};
    }
    void tabWalksTheTabStops() {
        QFETCH(QString, shape);
        QFETCH(QStringList, stops);
        if (!shape.isEmpty()) {
            QTest::mouseClick(Control(shape), Qt::LeftButton);
        }
        // Set explicitly, so it makes no difference where the click on the shape left the focus.
        Control(stops.first())->setFocus(Qt::OtherFocusReason);
        QCOMPARE(FocusName(), stops.first());

        QStringList forward;
        // As many presses as there are stops: with the ten of the first row, nine visit the other
        // controls and the tenth returns to Edit1. A stop missing from the table or one too many
        // shifts the list and fails the comparison.
        for (qsizetype i = 0; i < stops.size(); ++i) {
            Press(Qt::Key_Tab);
            forward.append(FocusName());
        }
        // One full round ends where it started.
        QCOMPARE(forward, stops.mid(1) << stops.first());

        QStringList backward;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set.
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward.append(FocusName());
        }
        // The backward round starts at the first stop, where the forward one ended. Its first
        // press wraps to the last stop and its last press lands on the first, which is the table
        // read from its end.
        QStringList reversed(stops.rbegin(), stops.rend());
        QCOMPARE(backward, reversed);
        // Tab only moves the focus: passing the radio buttons in either direction must not select
        // another shape.
        QCOMPARE(CheckedRadioButton(), shape.isEmpty() ? QStringLiteral("RadioButton1") : shape);
    }

    // Each row presses one key once. "to" is the control that must then have the focus and
    // "checked" the radio button selected afterwards, which differs from the one before only where
    // the focus moves onto another radio button.
    void arrowKeyMovesFocus_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("checked");
        QTest::newRow("right_from_frame_to_checked_radio")
            << ""
            << "RadioGroup1" << int(Qt::Key_Right) << "RadioButton1"
            << "RadioButton1";
        // The frame is reached by arrow keys although it is not among the tab stops above. Edit3
        // and Edit4 are both disabled for the rectangle, so the step backwards ends at Edit2.
        QTest::newRow("left_from_frame_skips_disabled_edit3")
            << ""
            << "RadioGroup1" << int(Qt::Key_Left) << "Edit2"
            << "RadioButton1";
        QTest::newRow("up_from_radio_to_frame")
            << ""
            << "RadioButton1" << int(Qt::Key_Up) << "RadioGroup1"
            << "RadioButton1";
        // Arriving on a radio button by arrow key checks it, so the selected shape changes along
        // with the focus.
        QTest::newRow("down_from_radio_checks_the_next")
            << ""
            << "RadioButton1" << int(Qt::Key_Down) << "RadioButton2"
            << "RadioButton2";
        // The arrow goes to the nearest radio button, checked or not. Shift+Tab from the same
        // place goes to the checked one, RadioButton1.
        QTest::newRow("up_from_button1_checks_radio4")
            << ""
            << "Button1" << int(Qt::Key_Up) << "RadioButton4"
            << "RadioButton4";
        // Edit5 and Edit6 lie between Button1 and Edit7 but are disabled for the rectangle. The
        // circle row further down takes the same step and stops at Edit6.
        QTest::newRow("down_from_button1_skips_disabled_fields")
            << ""
            << "Button1" << int(Qt::Key_Down) << "Edit7"
            << "RadioButton1";
        QTest::newRow("left_from_button2_to_panel") << ""
                                                    << "Button2" << int(Qt::Key_Left) << "Memo1"
                                                    << "RadioButton1";
        QTest::newRow("right_from_button2_to_checkbox1")
            << ""
            << "Button2" << int(Qt::Key_Right) << "CheckBox1"
            << "RadioButton1";
        QTest::newRow("up_from_checkbox1_to_button2") << ""
                                                      << "CheckBox1" << int(Qt::Key_Up) << "Button2"
                                                      << "RadioButton1";
        // Right and Down both step forwards, so this row and the next expect the same wrap from
        // the last control to the first.
        QTest::newRow("right_from_last_wraps_to_edit1")
            << ""
            << "CheckBox2" << int(Qt::Key_Right) << "Edit1"
            << "RadioButton1";
        QTest::newRow("down_from_last_wraps_to_edit1")
            << ""
            << "CheckBox2" << int(Qt::Key_Down) << "Edit1"
            << "RadioButton1";
        // The circle leaves Edit1 to Edit5 disabled, so nothing before the frame can take the
        // focus and the step backwards wraps to the end.
        QTest::newRow("circle_left_from_frame_wraps_to_last")
            << "RadioButton4"
            << "RadioGroup1" << int(Qt::Key_Left) << "CheckBox2"
            << "RadioButton4";
        QTest::newRow("circle_down_from_button1_to_edit6")
            << "RadioButton4"
            << "Button1" << int(Qt::Key_Down) << "Edit6"
            << "RadioButton4";
        // Leaving the radio buttons for a push button keeps the selection, while the next row,
        // which moves to another radio button, changes it.
        QTest::newRow("circle_right_from_radio4_to_button1")
            << "RadioButton4"
            << "RadioButton4" << int(Qt::Key_Right) << "Button1"
            << "RadioButton4";
        QTest::newRow("circle_left_from_radio4_checks_radio3")
            << "RadioButton4"
            << "RadioButton4" << int(Qt::Key_Left) << "RadioButton3"
            << "RadioButton3";
    }
    void arrowKeyMovesFocus() {
        QFETCH(QString, shape);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(QString, checked);
        if (!shape.isEmpty()) {
            QTest::mouseClick(Control(shape), Qt::LeftButton);
        }
        Control(from)->setFocus(Qt::OtherFocusReason);
        // Checked before the key is pressed, so a control that refuses the focus is not mistaken
        // for a wrong move.
        QCOMPARE(FocusName(), from);
        Press(key);
        QCOMPARE(FocusName(), to);
        QCOMPARE(CheckedRadioButton(), checked);
    }

    // Checks the effects of the selection as well as the mark: the picture shown and the fields
    // enabled must follow when a shape is reached by keyboard, with no click at all.
    void upFromButton1SelectsCircleAsAClickWould() {
        Form1->Button1->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Up);
        QCOMPARE(FocusName(), QStringLiteral("RadioButton4"));
        QCOMPARE(CheckedRadioButton(), QStringLiteral("RadioButton4"));
        // The picture is compared byte for byte with the shipped file, so showing the wrong
        // shape's picture cannot pass.
        QCOMPARE(ShownPictureBytes(), ShippedContent("kruz.jpg"));
        QCOMPARE(EnabledInputs(), QStringLiteral("Edit6"));

        // Going on upwards selects each shape in turn, as far as the frame.
        Press(Qt::Key_Up);
        QCOMPARE(CheckedRadioButton(), QStringLiteral("RadioButton3"));
        QCOMPARE(ShownPictureBytes(), ShippedContent("lich.jpg"));
        QCOMPARE(EnabledInputs(), QStringLiteral("Edit1 Edit2 Edit3 Edit4 Edit5"));
        // Two steps, from RadioButton3 over RadioButton2 to RadioButton1; only the end of them is
        // checked.
        Press(Qt::Key_Up);
        Press(Qt::Key_Up);
        QCOMPARE(CheckedRadioButton(), QStringLiteral("RadioButton1"));
        QCOMPARE(ShownPictureBytes(), ShippedContent("obd.jpg"));
        QCOMPARE(EnabledInputs(), QStringLiteral("Edit1 Edit2"));
        Press(Qt::Key_Up);
        QCOMPARE(FocusName(), QStringLiteral("RadioGroup1"));
        // The frame is not a shape, so the last one selected stays checked when the focus moves on
        // to it.
        QCOMPARE(CheckedRadioButton(), QStringLiteral("RadioButton1"));
    }

    // Three controls with four keys each give twelve rows, tagged "Edit1_left", "Edit1_right" and
    // so on. Edit1 stands for the input fields, Edit7 for the read-only ones and Memo1 for the
    // panel.
    void arrowKeysStayInFieldsAndPanel_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        for (const char* control : {"Edit1", "Edit7", "Memo1"}) {
            for (const auto& [keyName, key] :
                 {std::pair{"left", Qt::Key_Left}, std::pair{"right", Qt::Key_Right},
                  std::pair{"up", Qt::Key_Up}, std::pair{"down", Qt::Key_Down}}) {
                // The tag is joined here, not by addRow's printf format: GCC 12
                // at -O3 wrongly takes keyName for null there (-Wformat-overflow).
                const QByteArray tag = QByteArray(control) + '_' + keyName;
                QTest::newRow(tag.constData()) << QString(control) << int(key);
            }
        }
    }
    void arrowKeysStayInFieldsAndPanel() {
        QFETCH(QString, control);
        QFETCH(int, key);
        Control(control)->setFocus(Qt::OtherFocusReason);
        Press(key);
        // Press looks up the focus anew, so if the first key had moved it, this one would carry on
        // from the new control. Both keys have to stay in the control for the checks below to
        // hold.
        Press(key);
        QCOMPARE(FocusName(), control);
        QCOMPARE(CheckedRadioButton(), QStringLiteral("RadioButton1"));
    }

    void arrowKeysMoveTheCaretInFieldsAndPanel() {
        Form1->Edit1->setFocus(Qt::OtherFocusReason);
        // Edit1 starts with "10", so position 2 is its end and one step left gives 1.
        Form1->Edit1->setCursorPosition(2);
        Press(Qt::Key_Left);
        QCOMPARE(Form1->Edit1->cursorPosition(), 1);

        Form1->Memo1->setFocus(Qt::OtherFocusReason);
        Form1->Memo1->moveCursor(QTextCursor::Start);
        Press(Qt::Key_Down);
        // blockNumber counts paragraphs while Down moves by visible lines, so this also relies on
        // the panel's first paragraph fitting on one line.
        QCOMPARE(Form1->Memo1->textCursor().blockNumber(), 1);
    }

    // The two flags name what a press would bring about: results in Edit7 and Edit8 for Button1,
    // the introduction back in Memo1 for Button2. With both false nothing may change.
    void pushButtonsIgnoreEnterAndEscape_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("calculates");
        QTest::addColumn<bool>("reloadsIntroduction");
        QTest::newRow("button1_return") << "Button1" << int(Qt::Key_Return) << false << false;
        QTest::newRow("button1_keypad_enter") << "Button1" << int(Qt::Key_Enter) << false << false;
        QTest::newRow("button1_escape") << "Button1" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("button2_return") << "Button2" << int(Qt::Key_Return) << false << false;
        QTest::newRow("button2_escape") << "Button2" << int(Qt::Key_Escape) << false << false;
        // No default button answers Enter in a field either.
        QTest::newRow("field_return") << "Edit1" << int(Qt::Key_Return) << false << false;
        QTest::newRow("field_escape") << "Edit1" << int(Qt::Key_Escape) << false << false;
        // Space does press a focused button: the checks above can see a press.
        QTest::newRow("button1_space_presses") << "Button1" << int(Qt::Key_Space) << true << false;
        QTest::newRow("button2_space_presses") << "Button2" << int(Qt::Key_Space) << false << true;
    }
    void pushButtonsIgnoreEnterAndEscape() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, calculates);
        QFETCH(bool, reloadsIntroduction);
        // Read before the panel is overwritten. The replacement text makes a reload visible, since
        // reloading an unchanged introduction would look like nothing had happened.
        const QString introduction = Form1->Memo1->toPlainText();
        const QString typed = QStringLiteral("written by the pupil");
        Form1->Memo1->setPlainText(typed);
        Control(focus)->setFocus(Qt::OtherFocusReason);

        Press(key);
        // 40 and 100 fit a rectangle with both sides 10: 2 * (10 + 10) and 10 * 10. The fields are
        // empty until a calculation, so an empty string shows that none took place.
        QCOMPARE(Form1->Edit7->text(), calculates ? QStringLiteral("40") : QString());
        QCOMPARE(Form1->Edit8->text(), calculates ? QStringLiteral("100") : QString());
        QCOMPARE(Form1->Memo1->toPlainText(), reloadsIntroduction ? introduction : typed);
        // Escape must not close the window, as it would a dialog.
        QVERIFY(Form1->isVisible());
    }

    // "typed" is sent key by key and "text" is what the emptied field must hold afterwards. Each
    // key is judged alone: a refused one is left out, and those after it are still taken.
    void typingTakesDigitsOnly_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // The letter, the comma and the minus sign go and the digits close up: "12a,5-3" becomes
        // "1253".
        QTest::newRow("letter_comma_minus_dropped") << "Edit1"
                                                    << ""
                                                    << "12a,5-3"
                                                    << "1253";
        QTest::newRow("decimal_point_dropped") << "Edit2"
                                               << ""
                                               << "1.5"
                                               << "15";
        QTest::newRow("signs_dropped") << "Edit1"
                                       << ""
                                       << "+7-"
                                       << "7";
        // The field does not read the input as a number: "1e5" loses its letter and becomes "15",
        // not 100000.
        QTest::newRow("exponent_dropped") << "Edit1"
                                          << ""
                                          << "1e5"
                                          << "15";
        QTest::newRow("blanks_dropped") << "Edit1"
                                        << ""
                                        << " 4 2 "
                                        << "42";
        QTest::newRow("czech_letters_dropped") << "Edit1"
                                               << "" << QStringLiteral("ěščř") << "";
        // These characters are digits in Unicode (Arabic-Indic and Devanagari three), so a filter
        // built on QChar::isDigit would let them through. Only 0 to 9 may pass.
        QTest::newRow("other_scripts_digits_dropped") << "Edit1"
                                                      << "" << QStringLiteral("٣३") << "";
        // The leading zero stays, since the text is kept as typed and not turned into a number.
        QTest::newRow("all_ten_digits_taken") << "Edit1"
                                              << ""
                                              << "0123456789"
                                              << "0123456789";
        // From here on each row first selects a shape that enables its field, because Edit3 to
        // Edit6 are disabled at start-up.
        QTest::newRow("edit3_triangle") << "Edit3"
                                        << "RadioButton2"
                                        << "3x,1"
                                        << "31";
        QTest::newRow("edit4_trapezoid") << "Edit4"
                                         << "RadioButton3"
                                         << "4.4"
                                         << "44";
        QTest::newRow("edit5_triangle") << "Edit5"
                                        << "RadioButton2"
                                        << "-5"
                                        << "5";
        QTest::newRow("edit6_circle") << "Edit6"
                                      << "RadioButton4"
                                      << "6e6"
                                      << "66";
    }
    void typingTakesDigitsOnly() {
        QFETCH(QString, field);
        QFETCH(QString, shape);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        if (!shape.isEmpty()) {
            QTest::mouseClick(Control(shape), Qt::LeftButton);
        }
        auto* edit = qobject_cast<QLineEdit*>(Control(field));
        // A disabled field takes no typing at all, which would look like a filter that refuses
        // everything.
        QVERIFY(edit->isEnabled());
        // Fields may start with a value, such as the "10" in Edit1, which would otherwise stand in
        // front of the typed text.
        edit->clear();
        edit->setFocus(Qt::OtherFocusReason);
        Type(edit, typed);
        QCOMPARE(edit->text(), text);
        // A click ends the notice that a refused last key leaves open.
        QTest::mouseClick(edit, Qt::LeftButton);
    }

    // The filter must let through keys that are not characters to insert. "123" loses its 3 to
    // Backspace, then Home and Delete remove the 1, which leaves "2".
    void editingKeysStillWork() {
        Form1->Edit1->clear();
        Form1->Edit1->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(Form1->Edit1, "123");
        Press(Qt::Key_Backspace);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("12"));
        Press(Qt::Key_Home);
        Press(Qt::Key_Delete);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("2"));
    }

    // An input method delivers finished text in an event of its own, without key presses, so a
    // filter on key events alone would miss it.
    void typedTextFromAnInputMethodIsFiltered() {
        Form1->Edit1->clear();
        Form1->Edit1->setFocus(Qt::OtherFocusReason);
        QInputMethodEvent digits;
        digits.setCommitString(QStringLiteral("12"));
        QApplication::sendEvent(Form1->Edit1, &digits);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("12"));
        QInputMethodEvent mixed;
        mixed.setCommitString(QStringLiteral("3a"));
        QApplication::sendEvent(Form1->Edit1, &mixed);
        // The committed string is taken or refused as a whole. "3a" contains a letter, so its 3 is
        // dropped too and the field does not become "123".
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("12"));
        QTest::mouseClick(Form1->Edit1, Qt::LeftButton);  // ends the notice
    }

    // Each of these texts holds characters that typing would refuse. They must arrive unchanged,
    // including the blanks around the 7, so whatever reads the fields has to cope with text that
    // is not a plain number.
    void pastedTextIsKept_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("letters") << "Edit1"
                                 << ""
                                 << "abc";
        QTest::newRow("signed_fraction_with_exponent") << "Edit1"
                                                       << ""
                                                       << "-1.5e3";
        QTest::newRow("decimal_comma") << "Edit2"
                                       << ""
                                       << "2,5";
        QTest::newRow("blanks_around") << "Edit1"
                                       << ""
                                       << "  7  ";
        QTest::newRow("edit6_circle") << "Edit6"
                                      << "RadioButton4"
                                      << "x-1";
    }
    void pastedTextIsKept() {
        QFETCH(QString, field);
        QFETCH(QString, shape);
        QFETCH(QString, pasted);
        if (!shape.isEmpty()) {
            QTest::mouseClick(Control(shape), Qt::LeftButton);
        }
        auto* edit = qobject_cast<QLineEdit*>(Control(field));
        edit->setFocus(Qt::OtherFocusReason);
        QApplication::clipboard()->setText(pasted);
        // Selects the old content so that the paste replaces it; otherwise the pasted text would
        // be added to it, as in "10abc".
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), pasted);

        // Text set by the program is not filtered either.
        edit->setText(pasted + "!");
        QCOMPARE(edit->text(), pasted + "!");
    }

  private:
    // One object serves the whole run: Start fills it before each row and Finish empties it
    // afterwards, so no application object exists between rows.
    ProgramUnderTest program_;
};

// PrepareProcess runs before the test object is constructed, so the steps taken once per process
// are done before the first init makes an application.
GEOMETRIE_APP_TEST_MAIN(KeyboardTest)
#include "app_keyboard_test.moc"
