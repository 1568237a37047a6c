// SPDX-License-Identifier: GPL-3.0-or-later
// Which lesson text the panel shows, and the states of the two check boxes,
// after each user action; that the panel's own font draws every character
// of the lesson texts.

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtTest>

#include "window_fixture.h"

using ui_test::Click;
using ui_test::kTypedText;
using ui_test::Window;

// addColumn and QFETCH pass table values through Qt's meta-type system, so an enum used as a
// column type is declared to it here. The macro specializes a Qt template and therefore has to
// stand at global scope, ahead of the class that uses the type.
Q_DECLARE_METATYPE(ShapeKind)

namespace {

// What the user does in one row.
enum class Action { SelectShape, ClickCheckBox1, ClickCheckBox2, PressAssignment };

}  // namespace

// Declared outside the unnamed namespace because the macro must be expanded at global scope.
// Action is still visible here, as the unnamed namespace belongs to this same source file.
Q_DECLARE_METATYPE(Action)

class LessonPanelTest : public ui_test::WindowTest {
    Q_OBJECT

    // Brings the window into a state by the user's own actions.
    void Arrange(ShapeKind shape, bool box1, bool box2) {
        // Rectangle is expected to be selected from the start, so it needs no click; the check of
        // the radio button below would catch a window that starts otherwise.
        if (shape != ShapeKind::Rectangle) {
            Click(window_->Radio(shape));
        }
        // One click on CheckBox2 checks both boxes. A further click on CheckBox1 would uncheck
        // them again, hence the else. The pair box1 = false, box2 = true cannot be reached this
        // way, and a row asking for it would fail at the checks below.
        if (box2) {
            Click(Form().CheckBox2);
        } else if (box1) {
            Click(Form().CheckBox1);
        }
        // A failing QCOMPARE returns from this helper only, not from the test that called it.
        // Callers therefore have to ask QTest::currentTestFailed() before they go on.
        QCOMPARE(window_->Radio(shape)->isChecked(), true);
        QCOMPARE(Form().CheckBox1->isChecked(), box1);
        QCOMPARE(Form().CheckBox2->isChecked(), box2);
        // The typed text goes in after the clicks, since these may load a lesson over it. Finding
        // it unchanged later proves that the action under test did not write to the panel.
        Form().Memo1->setPlainText(kTypedText);
        QCOMPARE(window_->Errors().Messages(), QStringList());
    }

    // Does what the user does in a row; the shape only for SelectShape.
    void Perform(Action action, ShapeKind shape = ShapeKind::Rectangle) {
        // Only SelectShape reads the shape argument; the other actions work on whatever shape is
        // selected already.
        switch (action) {
            case Action::SelectShape:
                Click(window_->Radio(shape));
                break;
            case Action::ClickCheckBox1:
                Click(Form().CheckBox1);
                break;
            case Action::ClickCheckBox2:
                Click(Form().CheckBox2);
                break;
            case Action::PressAssignment:
                Click(Form().Button2);
                break;
        }
    }

  private slots:
    void startUpShowsTheIntroductionWithBothBoxesUnchecked() {
        QCOMPARE(window_->LessonShown(), "uvod.txt");
        QVERIFY(!Form().CheckBox1->isChecked());
        QVERIFY(!Form().CheckBox2->isChecked());
        QCOMPARE(window_->Errors().Messages(), QStringList());
    }

    // shapeBefore/box1Before/box2Before: the state the action starts from.
    // panelAfter: the lesson file the panel shows afterwards, or "" when the
    // panel keeps the text it had.
    void actionSetsBoxesAndPanel_data() {
        // QTest runs this function before the test of the same name without _data, then runs that
        // test once for each row. Values are streamed by position, so the order of the columns
        // must match the order of the << chains below.
        QTest::addColumn<ShapeKind>("shapeBefore");
        QTest::addColumn<bool>("box1Before");
        QTest::addColumn<bool>("box2Before");
        QTest::addColumn<Action>("action");
        QTest::addColumn<ShapeKind>("shape");  // for SelectShape
        QTest::addColumn<bool>("box1After");
        QTest::addColumn<bool>("box2After");
        QTest::addColumn<QString>("panelAfter");

        using S = ShapeKind;
        // Selecting a shape never changes the boxes, so this helper writes the box states from
        // before the action into the "after" columns too.
        const auto select = [](const char* name, S before, bool box1, bool box2, S shape,
                               const char* panel) {
            QTest::newRow(name) << before << box1 << box2 << Action::SelectShape << shape << box1
                                << box2 << QString(panel);
        };
        // The state before is Circle because the click must change the selection: clicking a shape
        // that is already selected does nothing, and the row would find the typed text instead of
        // the introduction.
        select("rectangle_without_fragments_shows_introduction", S::Circle, false, false,
               S::Rectangle, "uvod.txt");
        select("triangle_without_fragments_shows_introduction", S::Rectangle, false, false,
               S::Triangle, "uvod.txt");
        select("trapezoid_without_fragments_shows_introduction", S::Rectangle, false, false,
               S::Trapezoid, "uvod.txt");
        select("circle_without_fragments_shows_introduction", S::Rectangle, false, false, S::Circle,
               "uvod.txt");
        select("rectangle_with_fragments_shows_M1", S::Circle, true, false, S::Rectangle, "M1.txt");
        select("triangle_with_fragments_shows_M2", S::Rectangle, true, false, S::Triangle,
               "M2.txt");
        select("trapezoid_with_fragments_shows_M3", S::Rectangle, true, false, S::Trapezoid,
               "M3.txt");
        select("circle_with_fragments_shows_M4", S::Rectangle, true, false, S::Circle, "M4.txt");
        // CheckBox2 has no say in which text a shape change loads: with both boxes checked the
        // panel gets the fragment M1.txt, not the advanced solution M5.txt.
        select("rectangle_with_advanced_shows_M1_keeps_box2", S::Trapezoid, true, true,
               S::Rectangle, "M1.txt");
        select("circle_with_advanced_shows_M4_keeps_box2", S::Rectangle, true, true, S::Circle,
               "M4.txt");

        // For actions other than a shape selection the shape column is a filler, S::Rectangle,
        // which Perform ignores. The expected box states are given in full, as one click can
        // change both boxes.
        const auto act = [](const char* name, S before, bool box1, bool box2, Action action,
                            bool box1After, bool box2After, const char* panel) {
            QTest::newRow(name) << before << box1 << box2 << action << S::Rectangle << box1After
                                << box2After << QString(panel);
        };
        act("checking_box1_keeps_panel", S::Triangle, false, false, Action::ClickCheckBox1, true,
            false, "");
        act("unchecking_box1_shows_introduction", S::Triangle, true, false, Action::ClickCheckBox1,
            false, false, "uvod.txt");
        // A single click on CheckBox1 takes the pair from true, true to false, false; the reverse
        // of the next row, where one click on CheckBox2 checks both.
        act("unchecking_box1_also_unchecks_box2", S::Circle, true, true, Action::ClickCheckBox1,
            false, false, "uvod.txt");
        act("checking_box2_checks_box1_shows_M5", S::Triangle, false, false, Action::ClickCheckBox2,
            true, true, "M5.txt");
        act("checking_box2_with_box1_checked_shows_M5", S::Circle, true, false,
            Action::ClickCheckBox2, true, true, "M5.txt");
        // The boxes are not symmetrical: unchecking CheckBox2 leaves CheckBox1 checked and loads
        // nothing, while unchecking CheckBox1 clears both and loads the introduction.
        act("unchecking_box2_keeps_panel_and_box1", S::Triangle, true, true, Action::ClickCheckBox2,
            true, false, "");
        act("assignment_shows_introduction", S::Trapezoid, false, false, Action::PressAssignment,
            false, false, "uvod.txt");
        act("assignment_with_box1_keeps_box1", S::Trapezoid, true, false, Action::PressAssignment,
            true, false, "uvod.txt");
        act("assignment_with_both_keeps_both", S::Circle, true, true, Action::PressAssignment, true,
            true, "uvod.txt");
    }
    void actionSetsBoxesAndPanel() {
        QFETCH(ShapeKind, shapeBefore);
        QFETCH(bool, box1Before);
        QFETCH(bool, box2Before);
        QFETCH(Action, action);
        QFETCH(ShapeKind, shape);
        QFETCH(bool, box1After);
        QFETCH(bool, box2After);
        QFETCH(QString, panelAfter);

        Arrange(shapeBefore, box1Before, box2Before);
        // Without this return the action would run from a wrong state and add misleading failures
        // to the one Arrange has already reported.
        if (QTest::currentTestFailed()) {
            return;
        }
        Perform(action, shape);

        QCOMPARE(Form().CheckBox1->isChecked(), box1After);
        QCOMPARE(Form().CheckBox2->isChecked(), box2After);
        // An empty panelAfter means that no lesson was loaded, so the text typed by Arrange must
        // still be there. Otherwise the named lesson must have replaced it.
        if (panelAfter.isEmpty()) {
            QCOMPARE(MemoText(*Form().Memo1), kTypedText);
        } else {
            QCOMPARE(window_->LessonShown(), panelAfter);
        }
        QCOMPARE(window_->Errors().Messages(), QStringList());
    }

    // CheckBox1 takes effect on the panel only at the next shape change: the introduction stays
    // after the first click, and selecting RadioButton2 then brings M2.txt.
    void checkingBox1AloneWaitsForTheNextShape() {
        Click(Form().CheckBox1);
        QCOMPARE(window_->LessonShown(), "uvod.txt");
        Click(Form().RadioButton2);
        QCOMPARE(window_->LessonShown(), "M2.txt");
    }

    // Follows one window through three clicks: CheckBox2 on shows M5.txt, CheckBox2 off leaves it
    // in place, and only CheckBox1 off brings the introduction back. The table above tests these
    // steps singly, each from typed text.
    void advancedSolutionStaysUntilBox1IsUnchecked() {
        Click(Form().CheckBox2);
        QVERIFY(Form().CheckBox1->isChecked());
        QCOMPARE(window_->LessonShown(), "M5.txt");
        Click(Form().CheckBox2);
        QVERIFY(!Form().CheckBox2->isChecked());
        QVERIFY(Form().CheckBox1->isChecked());
        QCOMPARE(window_->LessonShown(), "M5.txt");
        Click(Form().CheckBox1);
        QVERIFY(!Form().CheckBox1->isChecked());
        QCOMPARE(window_->LessonShown(), "uvod.txt");
        QCOMPARE(window_->Errors().Messages(), QStringList());
    }

    // With both boxes checked, a new shape replaces M5.txt by its own fragment, yet CheckBox2
    // stays checked. The box thus does not tell whether the advanced solution is on display.
    void shapeChangeReplacesAdvancedSolutionAndKeepsBox2() {
        Click(Form().CheckBox2);
        Click(Form().RadioButton3);
        QCOMPARE(window_->LessonShown(), "M3.txt");
        QVERIFY(Form().CheckBox1->isChecked());
        QVERIFY(Form().CheckBox2->isChecked());
    }

    // With every fragment and the advanced solution gone, any load of them
    // on the way would be reported.
    void uncheckingBox1LoadsOnlyTheIntroduction() {
        // This click needs M5.txt, so the files may be removed only after it. It also leaves both
        // boxes checked, which makes the later click on CheckBox1 clear CheckBox2 as well.
        Click(Form().CheckBox2);
        QCOMPARE(window_->LessonShown(), "M5.txt");
        window_->RemoveAll({"M1.txt", "M2.txt", "M3.txt", "M4.txt", "M5.txt"});
        Click(Form().CheckBox1);
        QCOMPARE(window_->Errors().Messages(), QStringList());
        QCOMPARE(window_->LessonShown(), "uvod.txt");
        QVERIFY(!Form().CheckBox1->isChecked());
        QVERIFY(!Form().CheckBox2->isChecked());
    }

    // The assignment button overrides a fragment that is on display without unchecking CheckBox1,
    // so the panel can show the introduction while fragments are still switched on.
    void assignmentWithBox1ShowsIntroductionAndKeepsBoxes() {
        Click(Form().CheckBox1);
        Click(Form().RadioButton4);
        QCOMPARE(window_->LessonShown(), "M4.txt");
        Click(Form().Button2);
        QCOMPARE(window_->LessonShown(), "uvod.txt");
        QVERIFY(Form().CheckBox1->isChecked());
        QVERIFY(!Form().CheckBox2->isChecked());
    }

    // A lesson that cannot be loaded, its file missing or a damaged UTF-8
    // text, ends the handler at the load with one error: the panel keeps its
    // text, and a box that the handler would set afterwards keeps its state.
    void failedLessonKeepsPanelAndLaterSteps_data() {
        QTest::addColumn<bool>("damaged");  // otherwise missing
        QTest::addColumn<ShapeKind>("shapeBefore");
        QTest::addColumn<bool>("box1Before");
        QTest::addColumn<bool>("box2Before");
        QTest::addColumn<Action>("action");
        QTest::addColumn<ShapeKind>("shape");  // for SelectShape
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("box1After");
        QTest::addColumn<bool>("box2After");

        using S = ShapeKind;
        using A = Action;
        // Each of the five rows is added twice, once per kind of failure, because both must end
        // the handler at the same point.
        for (const bool damaged : {false, true}) {
            const auto row = [damaged](const char* name, S before, bool box1, bool box2, A action,
                                       S shape, const char* file, bool box1After, bool box2After) {
                // addRow formats its name like printf, which keeps the names of the two passes
                // apart, for example missing_introduction_by_assignment and
                // damaged_introduction_by_assignment.
                QTest::addRow("%s_%s", damaged ? "damaged" : "missing", name)
                    << damaged << before << box1 << box2 << action << shape << QString(file)
                    << box1After << box2After;
            };
            // The click itself unchecks CheckBox1, then loading the introduction fails before
            // CheckBox2 is cleared. The result is false, true, a pair that successful clicks do
            // not produce.
            row("introduction_unchecking_box1_keeps_box2", S::Rectangle, true, true,
                A::ClickCheckBox1, S::Rectangle, "uvod.txt", false, true);
            // CheckBox1 ends up checked although M5.txt fails to load, which shows that the
            // handler checks it before the load.
            row("advanced_checking_box2_keeps_both_checked", S::Rectangle, false, false,
                A::ClickCheckBox2, S::Rectangle, "M5.txt", true, true);
            row("introduction_by_assignment", S::Rectangle, true, false, A::PressAssignment,
                S::Rectangle, "uvod.txt", true, false);
            row("introduction_by_shape_selection", S::Rectangle, false, false, A::SelectShape,
                S::Trapezoid, "uvod.txt", false, false);
            row("triangle_fragment_by_shape_selection", S::Rectangle, true, false, A::SelectShape,
                S::Triangle, "M2.txt", true, false);
        }
    }
    void failedLessonKeepsPanelAndLaterSteps() {
        QFETCH(bool, damaged);
        QFETCH(ShapeKind, shapeBefore);
        QFETCH(bool, box1Before);
        QFETCH(bool, box2Before);
        QFETCH(Action, action);
        QFETCH(ShapeKind, shape);
        QFETCH(QString, file);
        QFETCH(bool, box1After);
        QFETCH(bool, box2After);
        // The state is arranged while the lesson files are still intact: its clicks may load them,
        // and Arrange requires that no error was reported.
        Arrange(shapeBefore, box1Before, box2Before);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (damaged) {
            // A UTF-8 mark, then a lead byte followed by no continuation.
            window_->Write(file, QByteArray("\xEF\xBB\xBF\xC3\x28"));
        } else {
            window_->Remove(file);
        }

        Perform(action, shape);

        // Comparing whole lists also checks the count: a second message, or none, fails as much as
        // a wrong text.
        QCOMPARE(window_->Errors().Messages(),
                 QStringList{damaged ? QStringLiteral("No mapping for the Unicode character exists "
                                                      "in the target multi-byte code page")
                                     : window_->CannotOpen(file)});
        QCOMPARE(MemoText(*Form().Memo1), kTypedText);
        QCOMPARE(Form().CheckBox1->isChecked(), box1After);
        QCOMPARE(Form().CheckBox2->isChecked(), box2After);
    }

    // Without its picture and the introduction, any run of the handler
    // would be reported; a field enabled by hand shows that the enabled
    // states were not set again.
    void clickingTheSelectedShapeDoesNothing_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("mouse_click") << false;
        QTest::newRow("space_key") << true;
    }
    void clickingTheSelectedShapeDoesNothing() {
        QFETCH(bool, byKey);
        // The window has already loaded both files at start, so removing them now affects only a
        // later load.
        window_->RemoveAll({"obd.jpg", "uvod.txt"});
        // Edit6 serves as a marker: a handler run that set the enabled states for the rectangle
        // would disable it again.
        Form().Edit6->setEnabled(true);
        Form().Memo1->setPlainText(kTypedText);
        // Space activates a focused radio button just as a click does, so both ways of choosing
        // the selected shape again are tried.
        if (byKey) {
            QTest::keyClick(Form().RadioButton1, Qt::Key_Space);
        } else {
            Click(Form().RadioButton1);
        }
        QVERIFY(Form().RadioButton1->isChecked());
        QCOMPARE(window_->Errors().Messages(), QStringList());
        QVERIFY(Form().Edit6->isEnabled());
        QVERIFY(!Form().Edit3->isEnabled());
        QCOMPARE(MemoText(*Form().Memo1), kTypedText);
        QCOMPARE(window_->PictureShown(), "obd.jpg");
    }

    // Every character of the six texts comes from the panel's own face, at
    // the size of the text around it, not from a fallback face ("vₐ" had
    // its subscript from one, as a smudge of a few pixels).
    void panelFontHasEveryCharacterOfTheLessonTexts_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : ui_test::kLessonFiles) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    void panelFontHasEveryCharacterOfTheLessonTexts() {
        QFETCH(QString, name);
        const QFont font = Form().Memo1->font();
        // A family that is not installed would be replaced silently by another. This check and the
        // next make sure that the face examined below is the one the panel asks for.
        QVERIFY(QFontDatabase::families().contains(font.family()));
        QCOMPARE(QFontInfo(font).family(), font.family());
        // QRawFont stands for a single physical face and does no font merging, so
        // supportsCharacter answers for this face alone. Ordinary text drawing would hide a gap by
        // borrowing the glyph from another font.
        const QRawFont face = QRawFont::fromFont(font);
        QVERIFY(face.isValid());

        const QString text = DecodeLessonText(ui_test::ContentFileBytes(name));
        // An empty text would pass the loop below without a single character being tested.
        QVERIFY(!text.isEmpty());
        QString missing;
        // Going through UCS-4 yields whole code points; a character outside the basic plane would
        // otherwise arrive as two surrogates, neither of which a font can support.
        for (const char32_t c : text.toUcs4()) {
            const QString character = QString::fromUcs4(&c, 1);
            // Control characters below 0x20, such as line breaks and tabs, need no glyph and are
            // skipped. Each missing character is collected once, however often the text uses it.
            if (c >= 0x20 && !face.supportsCharacter(c) && !missing.contains(character)) {
                missing += character;
            }
        }
        // Comparing strings instead of testing a flag makes a failure print the very characters
        // the font lacks.
        QCOMPARE(missing, QString());
    }
};

// Supplies main(), which creates the application object and runs the private slots. The .moc file
// is included after it because a class with Q_OBJECT defined in a source file needs its generated
// code in that same file.
QTEST_MAIN(LessonPanelTest)
#include "ui_lesson_panel_test.moc"
