// SPDX-License-Identifier: GPL-3.0-or-later
// When the radio buttons and check boxes raise their handlers.
//
// With the files a handler loads removed, every run of a handler shows as
// one "Cannot open file" report naming its file, so the reports list the
// handlers that ran, in order.

#include <QtTest>

#include "window_fixture.h"

using ui_test::Click;
using ui_test::Window;

// Each test pairs a table of rows with a body that brings the controls to the row's starting state
// while the files still exist, removes the files, makes one change and then compares the error
// messages and the states of the controls. That order matters: with the files gone earlier, the
// arranging clicks would add reports of their own. ShapeKind is declared a metatype because QtTest
// needs one for a table column of that type.
Q_DECLARE_METATYPE(ShapeKind)

class ControlEventsTest : public ui_test::WindowTest {
    Q_OBJECT

    QStringList CannotOpen(const QStringList& names) const {
        // Keeps the order of the names, so a comparison also checks the sequence of loads; no
        // names give an empty list, which is how a row says that nothing was loaded.
        QStringList messages;
        for (const QString& name : names) {
            messages << window_->CannotOpen(name);
        }
        return messages;
    }

    // Arranges the check boxes by the user's clicks, with every file there.
    void ArrangeBoxes(bool box1, bool box2) {
        // Checking box 2 makes its handler check box 1 as well, so one click gives both; a further
        // click on box 1 would uncheck it again. Box 2 without box 1 cannot be arranged this way
        // and fails the comparison below.
        if (box2) {
            Click(Form().CheckBox2);
        } else if (box1) {
            Click(Form().CheckBox1);
        }
        QCOMPARE(Form().CheckBox1->isChecked(), box1);
        QCOMPARE(Form().CheckBox2->isChecked(), box2);
    }

  private slots:
    // key 0: a mouse click on the control; otherwise that key pressed and
    // released on it.
    void radioButtonRaisesItsEventOnlyWhenItBecomesChecked_data() {
        // Each row streams its values in the order of these columns, and QFETCH finds them by the
        // same names and types.
        QTest::addColumn<ShapeKind>("selectedBefore");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<ShapeKind>("selectedAfter");
        QTest::addColumn<QStringList>("loads");

        using S = ShapeKind;
        QTest::newRow("click_on_unchecked_triangle")
            << S::Rectangle << "RadioButton2" << 0 << S::Triangle << QStringList{"troj.jpg"};
        // Two buttons change here, but only the one that becomes checked reports: obd.jpg is
        // listed and kruz.jpg is not.
        QTest::newRow("click_unchecks_circle_without_its_event")
            << S::Circle << "RadioButton1" << 0 << S::Rectangle << QStringList{"obd.jpg"};
        QTest::newRow("click_on_checked_triangle_raises_nothing")
            << S::Triangle << "RadioButton2" << 0 << S::Triangle << QStringList{};
        QTest::newRow("space_on_unchecked_trapezoid")
            << S::Rectangle << "RadioButton3" << int(Qt::Key_Space) << S::Trapezoid
            << QStringList{"lich.jpg"};
        QTest::newRow("space_on_checked_trapezoid_raises_nothing")
            << S::Trapezoid << "RadioButton3" << int(Qt::Key_Space) << S::Trapezoid
            << QStringList{};
        QTest::newRow("up_from_button1_focuses_and_selects_circle")
            << S::Rectangle << "Button1" << int(Qt::Key_Up) << S::Circle << QStringList{"kruz.jpg"};
        QTest::newRow("down_from_rectangle_selects_triangle")
            << S::Rectangle << "RadioButton1" << int(Qt::Key_Down) << S::Triangle
            << QStringList{"troj.jpg"};
        QTest::newRow("left_from_triangle_selects_rectangle")
            << S::Triangle << "RadioButton2" << int(Qt::Key_Left) << S::Rectangle
            << QStringList{"obd.jpg"};
        // The arrow moves the focus onto a button that is already checked, so no state changes and
        // no load is expected, though the body still checks the focus.
        QTest::newRow("focus_onto_checked_rectangle_raises_nothing")
            << S::Rectangle << "RadioGroup1" << int(Qt::Key_Down) << S::Rectangle << QStringList{};
    }
    void radioButtonRaisesItsEventOnlyWhenItBecomesChecked() {
        QFETCH(ShapeKind, selectedBefore);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(ShapeKind, selectedAfter);
        QFETCH(QStringList, loads);

        // The window starts with the rectangle selected, so only another shape needs a click.
        if (selectedBefore != ShapeKind::Rectangle) {
            Click(window_->Radio(selectedBefore));
        }
        // Shows that the arranging click loaded its picture without a report, so the list starts
        // empty and needs no clearing.
        QCOMPARE(window_->Errors().Messages(), QStringList());
        window_->RemoveAll(ui_test::kPictureFiles);
        // The name may be that of a control other than a radio button, such as Button1; an unknown
        // name gives null and ends the test before the pointer is used.
        auto* target = Form().findChild<QWidget*>(control);
        QVERIFY(target != nullptr);

        if (key == 0) {
            Click(qobject_cast<QAbstractButton*>(target));
        } else {
            // keyClick sends both press and release; a button acts on Space only at the release.
            QTest::keyClick(target, Qt::Key(key));
        }

        QCOMPARE(window_->Errors().Messages(), CannotOpen(loads));
        // Looks at all four buttons, so a row also fails if the earlier choice stays checked
        // beside the new one.
        for (ShapeKind shape :
             {ShapeKind::Rectangle, ShapeKind::Triangle, ShapeKind::Trapezoid, ShapeKind::Circle}) {
            QCOMPARE(window_->Radio(shape)->isChecked(), shape == selectedAfter);
        }
        // Only the arrow keys are expected to carry the focus to the selected button.
        if (key != 0 && key != Qt::Key_Space) {
            QCOMPARE(Form().focusWidget(), window_->Radio(selectedAfter));
        }
    }

    // The user changes a box by a click or by Space: one event per change,
    // so one load at most, even where the handler sets the same box again.
    void userChangeOfACheckBoxRaisesOneEvent_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("box1Before");
        QTest::addColumn<bool>("box2Before");
        QTest::addColumn<bool>("box1After");
        QTest::addColumn<bool>("box2After");
        QTest::addColumn<QStringList>("loads");

        QTest::newRow("click_checks_box1_loads_nothing")
            << 1 << false << false << false << true << false << QStringList{};
        QTest::newRow("click_unchecks_box1_loads_introduction")
            << 1 << false << true << false << false << false << QStringList{"uvod.txt"};
        QTest::newRow("space_unchecks_box1_loads_introduction")
            << 1 << true << true << false << false << false << QStringList{"uvod.txt"};
        // Box 2's handler first checks box 1, whose own handler loads nothing when checked, and
        // then tries M5.txt: one report, with both boxes left checked.
        QTest::newRow("click_checks_box2_loads_advanced_once")
            << 2 << false << false << false << true << true << QStringList{"M5.txt"};
        QTest::newRow("space_checks_box2_loads_advanced_once")
            << 2 << true << false << false << true << true << QStringList{"M5.txt"};
        // The boxes are not symmetrical: unchecking box 2 loads nothing and leaves box 1 checked,
        // while unchecking box 1 loads uvod.txt.
        QTest::newRow("click_unchecks_box2_loads_nothing")
            << 2 << false << true << true << true << false << QStringList{};
    }
    void userChangeOfACheckBoxRaisesOneEvent() {
        QFETCH(int, box);
        QFETCH(bool, byKey);
        QFETCH(bool, box1Before);
        QFETCH(bool, box2Before);
        QFETCH(bool, box1After);
        QFETCH(bool, box2After);
        QFETCH(QStringList, loads);

        // Must come before the removal, since checking box 2 loads M5.txt.
        ArrangeBoxes(box1Before, box2Before);
        window_->RemoveAll(ui_test::kLessonFiles);
        // Drops whatever was reported so far, so that the list holds only what the change under
        // test causes.
        window_->Errors().Clear();
        QCheckBox* target = box == 1 ? Form().CheckBox1 : Form().CheckBox2;

        if (byKey) {
            QTest::keyClick(target, Qt::Key_Space);
        } else {
            Click(target);
        }

        QCOMPARE(window_->Errors().Messages(), CannotOpen(loads));
        // A failed load ends the handler: boxes set before it stay so.
        QCOMPARE(Form().CheckBox1->isChecked(), box1After);
        QCOMPARE(Form().CheckBox2->isChecked(), box2After);
    }

    // The program sets a box: its handler runs before the setter returns,
    // and only when the state changes.
    void programChangeOfACheckBoxRaisesItsEventAtOnce_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("box1Before");
        QTest::addColumn<bool>("box2Before");
        QTest::addColumn<bool>("set");
        QTest::addColumn<bool>("box1After");
        QTest::addColumn<QStringList>("loads");

        QTest::newRow("unchecking_unchecked_box1_raises_nothing")
            << 1 << false << false << false << false << QStringList{};
        // Ends in the same state as the row above; only the starting state differs, and with it
        // whether a load is expected.
        QTest::newRow("unchecking_checked_box1_loads_introduction")
            << 1 << true << false << false << false << QStringList{"uvod.txt"};
        QTest::newRow("checking_checked_box2_raises_nothing")
            << 2 << true << true << true << true << QStringList{};
        QTest::newRow("checking_box2_checks_box1_then_loads_advanced")
            << 2 << false << false << true << true << QStringList{"M5.txt"};
    }
    void programChangeOfACheckBoxRaisesItsEventAtOnce() {
        QFETCH(int, box);
        QFETCH(bool, box1Before);
        QFETCH(bool, box2Before);
        QFETCH(bool, set);
        QFETCH(bool, box1After);
        QFETCH(QStringList, loads);

        ArrangeBoxes(box1Before, box2Before);
        window_->RemoveAll(ui_test::kLessonFiles);
        window_->Errors().Clear();

        (box == 1 ? Form().CheckBox1 : Form().CheckBox2)->setChecked(set);

        // No events are delivered between the setter and this comparison, so a handler put off to
        // the event loop would leave the list empty and fail the rows that expect a load.
        QCOMPARE(window_->Errors().Messages(), CannotOpen(loads));
        QCOMPARE(Form().CheckBox1->isChecked(), box1After);
    }
};

// Supplies a main that creates the QApplication before any widget exists; the .moc include has to
// follow the class because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(ControlEventsTest)
#include "ui_control_events_test.moc"
