// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a screen reader and a keyboard-only user meet it: every
// field is announced by its label, every choice and button by its caption,
// the picture as a picture with its hint, each with the right role and
// state; the accessibility actions run the controls; Tab, Shift+Tab, the
// arrow keys and Space reach and work every radio button, push button and
// check box.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <exception>
#include <memory>

#include "calc/errors.h"
#include "calc/floating_point.h"
#include "content/picture_formats.h"
#include "content/text_decoding.h"
#include "tests/support/content_files.h"
#include "ui/credit_ticker.h"
#include "ui/form1.h"
#include "ui/guard.h"
#include "ui/memo_text.h"
#include "ui/window_fonts.h"

namespace {

using test_support::kContentFiles;

QString LessonFileText(const QString& name) {
    QFile file(QDir(QStringLiteral(GEOMETRIE_DATA_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("content file %s is missing from data/", qPrintable(name));
    }
    return DecodeLessonText(file.readAll());
}

QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr) {
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    }
    return iface;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        SetUpFloatingPoint();
        RegisterWindowFonts();
        RegisterJpegPictureFormats();
        QVERIFY(folder_.isValid());
        for (const QString& name : kContentFiles) {
            QVERIFY(QFile::copy(QDir(QStringLiteral(GEOMETRIE_DATA_DIR)).filePath(name),
                                QDir(folder_.path()).filePath(name)));
        }
        previousDirectory_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder_.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(previousDirectory_); }

    // A fresh window after start-up, shown and active, focus in Edit1.
    void init() {
        errors_.clear();
        SetErrorReporter([this](std::exception_ptr error, QObject*) {
            try {
                std::rethrow_exception(error);
            } catch (const Exception& e) {
                errors_ << QString::fromStdU16String(e.Message());
            } catch (const std::exception& e) {
                errors_ << QString::fromUtf8(e.what());
            }
        });
        form_ = std::make_unique<TForm1>();
        form_->Timer1->stop();
        Guarded(form_.get(), [] { Form1->FormCreate(); });
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        form_->Edit1->setFocus(Qt::ActiveWindowFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), form_->Edit1);
    }

    void cleanup() {
        form_.reset();
        SetErrorReporter({});
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY2(std::none_of(windows.cbegin(), windows.cend(),
                              [](const QWidget* w) { return w->isVisible(); }),
                 "a window was left open");
    }

    // --- what a screen reader announces ---------------------------------

    void fieldIsAnnouncedByItsLabel_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("description");
        const QString input = QStringLiteral("Zadejte vstupní parametry obrazců");
        const QString perimeter = QStringLiteral(
            "Po stisku tlačítka Výpočet zde obdržíte hodnotu obvodu vybraného obrazce");
        const QString area = QStringLiteral(
            "Po stisku tlačítka Výpočet zde obdržíte hodnotu obsahu vybraného obrazce");
        // clang-format off
        QTest::newRow("a")         << "Edit1" << "Label1" << "Strana a"  << false << input;
        QTest::newRow("b")         << "Edit2" << "Label2" << "Strana b"  << false << input;
        QTest::newRow("c")         << "Edit3" << "Label7" << "Strana c"  << false << input;
        QTest::newRow("d")         << "Edit4" << "Label8" << "Strana d"  << false << input;
        QTest::newRow("v")         << "Edit5" << "Label3" << "Výška v"   << false << input;
        QTest::newRow("r")         << "Edit6" << "Label4" << "Poloměr r" << false << input;
        QTest::newRow("perimeter") << "Edit7" << "Label5" << "Obvod"     << true  << perimeter;
        QTest::newRow("area")      << "Edit8" << "Label6" << "Obsah"     << true  << area;
        // clang-format on
    }
    void fieldIsAnnouncedByItsLabel() {
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(bool, readOnly);
        QFETCH(QString, description);
        auto* edit = form_->findChild<QLineEdit*>(field);
        auto* labelWidget = form_->findChild<QLabel*>(label);
        QVERIFY(edit != nullptr && labelWidget != nullptr);
        QAccessibleInterface* iface = Accessible(edit);

        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), caption);
        QCOMPARE(iface->text(QAccessible::Description), description);
        QCOMPARE(iface->state().readOnly, readOnly);
        QVERIFY(iface->state().focusable);
        // The label is reported as labelling the field, so a screen reader
        // can go from either to the other.
        bool labelled = false;
        for (const auto& [other, relation] : iface->relations(QAccessible::Label)) {
            labelled = labelled || other->object() == labelWidget;
        }
        QVERIFY2(labelled, "the label is not related to its field");
        QCOMPARE(Accessible(labelWidget)->role(), QAccessible::StaticText);
        QCOMPARE(Accessible(labelWidget)->text(QAccessible::Name), caption);
        // The field's content is read through the text interface.
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, text->characterCount()), edit->text());
    }

    void choiceIsAnnouncedByItsCaption_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("checked");
        // clang-format off
        QTest::newRow("rectangle")  << "RadioButton1" << QAccessible::RadioButton << "Obdélník"    << true;
        QTest::newRow("triangle")   << "RadioButton2" << QAccessible::RadioButton << "Trojúhelník" << false;
        QTest::newRow("trapezoid")  << "RadioButton3" << QAccessible::RadioButton << "Lichoběžník" << false;
        QTest::newRow("circle")     << "RadioButton4" << QAccessible::RadioButton << "Kružnice"    << false;
        QTest::newRow("fragments")  << "CheckBox1" << QAccessible::CheckBox << "Zobrazit fragmenty programu" << false;
        QTest::newRow("advanced")   << "CheckBox2" << QAccessible::CheckBox << "Pokročilé řešení" << false;
        QTest::newRow("calculate")  << "Button1" << QAccessible::PushButton << "Výpočet" << false;
        QTest::newRow("assignment") << "Button2" << QAccessible::PushButton << "Zadání"  << false;
        // clang-format on
    }
    void choiceIsAnnouncedByItsCaption() {
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, caption);
        QFETCH(bool, checked);
        auto* button = form_->findChild<QAbstractButton*>(control);
        QVERIFY(button != nullptr);
        QAccessibleInterface* iface = Accessible(button);
        QCOMPARE(iface->role(), role);
        QCOMPARE(iface->text(QAccessible::Name), caption);
        QVERIFY(iface->state().focusable);
        QCOMPARE(bool(iface->state().checkable), role != QAccessible::PushButton);
        QCOMPARE(bool(iface->state().checked), checked);
        QVERIFY(iface->actionInterface() != nullptr);
        QVERIFY(!iface->actionInterface()->actionNames().isEmpty());
    }

    void pictureIsAGraphicDescribedByItsHint() {
        QAccessibleInterface* iface = Accessible(form_->Image1);
        QCOMPARE(iface->role(), QAccessible::Graphic);
        QCOMPARE(iface->text(QAccessible::Description),
                 QStringLiteral("Popis a značení základních geometrických obrazců"));
        QVERIFY(!iface->state().focusable);
        QCOMPARE(iface->parent()->object(), form_.get());
    }

    // The design window, before start-up has given the picture its hint,
    // describes it with nothing: the description follows the hint.
    void pictureWithoutHintHasNoDescription() {
        TForm1 design;
        design.Timer1->stop();
        QCOMPARE(Accessible(design.Image1)->role(), QAccessible::Graphic);
        QCOMPARE(Accessible(design.Image1)->text(QAccessible::Description), QString());
    }

    void windowIsAnnouncedByItsCaption() {
        QAccessibleInterface* iface = Accessible(form_.get());
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name),
                 QStringLiteral("Výpočet obvodu a obsahu geometrických obrazců"));
        // Every control of the window is one of its accessible children.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form_->Edit1, form_->Edit8, form_->RadioButton4, form_->Button2, form_->CheckBox2,
                 form_->Image1, form_->Memo1}) {
            QVERIFY2(iface->indexOfChild(Accessible(control)) >= 0,
                     qPrintable(control->objectName()));
        }
    }

    // The credit line is a text of the window, read as the text drawn so far
    // that no repaint has covered; it is no control and takes no focus.
    void creditLineIsReadAsItsText() {
        QAccessibleInterface* window = Accessible(form_.get());
        QList<QAccessibleInterface*> texts;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            if (child->object() == nullptr) {
                texts << child;
                QCOMPARE(window->indexOfChild(child), i);
                QCOMPARE(child->parent(), window);
            }
        }
        QCOMPARE(texts.size(), 1);
        QAccessibleInterface* line = texts.constFirst();
        QCOMPARE(line->role(), QAccessible::StaticText);
        QCOMPARE(line->text(QAccessible::Name), QString());
        QVERIFY(!line->state().focusable);
        CreditPos = 0;
        const QString credit = QString::fromStdU16String(std::u16string(CreditText));
        for (int tick = 1; tick <= 40; ++tick) {
            DrawCreditTick(form_->Canvas, form_->OuterSize());
            // After the last character the line starts again over itself.
            QCOMPARE(line->text(QAccessible::Name), tick <= 32 ? credit.left(tick) : credit);
        }
        const QRect cell = line->rect();
        QCOMPARE(cell.topLeft(), form_->mapToGlobal(QPoint(183, 550)));

        // Characters 1 to 3 repainted over; then the whole window.
        form_->repaint(QRect(183, 550, 3 * 13, 13));
        QCOMPARE(line->text(QAccessible::Name), credit.mid(3));
        form_->repaint();
        QCOMPARE(line->text(QAccessible::Name), QString());
        DrawCreditTick(form_->Canvas, form_->OuterSize());
        QCOMPARE(line->text(QAccessible::Name), credit.mid(8, 1));
    }

    // Which fields a screen reader reports as unavailable follows the shape.
    void fieldStatesFollowTheShape_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QStringList>("enabled");
        // clang-format off
        QTest::newRow("rectangle") << "RadioButton1" << QStringList{"Edit1", "Edit2"};
        QTest::newRow("triangle")  << "RadioButton2" << QStringList{"Edit1", "Edit2", "Edit3", "Edit5"};
        QTest::newRow("trapezoid") << "RadioButton3" << QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
        QTest::newRow("circle")    << "RadioButton4" << QStringList{"Edit6"};
        // clang-format on
    }
    void fieldStatesFollowTheShape() {
        QFETCH(QString, radio);
        QFETCH(QStringList, enabled);
        // Chosen through the accessibility interface, as a screen reader does.
        QAccessibleInterface* choice = Accessible(form_->findChild<QRadioButton*>(radio));
        if (!choice->state().checked) {
            QAccessibleActionInterface* actions = choice->actionInterface();
            actions->doAction(actions->actionNames().constFirst());
        }
        QTRY_VERIFY(choice->state().checked);
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"}) {
            QAccessibleInterface* field = Accessible(form_->findChild<QLineEdit*>(name));
            QVERIFY2(bool(field->state().disabled) != enabled.contains(QLatin1String(name)), name);
        }
        for (const char* other : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"}) {
            if (QLatin1String(other) != radio) {
                QVERIFY(!Accessible(form_->findChild<QRadioButton*>(other))->state().checked);
            }
        }
    }

    // The accessibility actions run the same handlers as clicks.
    void actionsRunTheControls() {
        const auto act = [](QWidget* control) {
            QAccessibleActionInterface* actions = Accessible(control)->actionInterface();
            QVERIFY(actions != nullptr);
            actions->doAction(actions->actionNames().constFirst());
        };
        act(form_->RadioButton4);
        QVERIFY(form_->RadioButton4->isChecked());
        QTRY_VERIFY(form_->RadioButton4->isChecked());
        QVERIFY(form_->Edit6->isEnabled() && !form_->Edit1->isEnabled());
        // A push button's press action clicks it a moment later.
        act(form_->Button1);
        QAccessibleTextInterface* perimeter = Accessible(form_->Edit7)->textInterface();
        QAccessibleTextInterface* area = Accessible(form_->Edit8)->textInterface();
        QTRY_COMPARE(perimeter->text(0, perimeter->characterCount()), "62.8318530717959");
        QCOMPARE(area->text(0, area->characterCount()), "314.159265358979");

        act(form_->CheckBox2);
        QTRY_VERIFY(form_->CheckBox2->isChecked());
        QVERIFY(form_->CheckBox1->isChecked());
        QCOMPARE(MemoText(*form_->Memo1), LessonFileText("M5.txt"));
        act(form_->Button2);
        QTRY_COMPARE(MemoText(*form_->Memo1), LessonFileText("uvod.txt"));
        QVERIFY(form_->CheckBox1->isChecked());
        act(form_->CheckBox1);
        QTRY_VERIFY(!form_->CheckBox1->isChecked());
        QVERIFY(!form_->CheckBox2->isChecked());
    }

    // --- keyboard only ---------------------------------------------------

    // Tab visits the enabled tab stops in tab order, only the checked radio
    // button of the four, and wraps; Shift+Tab goes the same way back.
    void tabVisitsEveryTabStop_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QStringList>("cycle");
        const QStringList tail{"Edit7", "Edit8", "Memo1", "Button2", "CheckBox1", "CheckBox2"};
        // clang-format off
        QTest::newRow("rectangle") << "RadioButton1"
                                   << QStringList{"Edit1", "Edit2", "RadioButton1", "Button1"} + tail;
        QTest::newRow("triangle")  << "RadioButton2"
                                   << QStringList{"Edit1", "Edit2", "Edit3", "RadioButton2", "Button1",
                                                  "Edit5"} + tail;
        QTest::newRow("trapezoid") << "RadioButton3"
                                   << QStringList{"Edit1", "Edit2", "Edit3", "RadioButton3", "Button1",
                                                  "Edit4", "Edit5"} + tail;
        QTest::newRow("circle")    << "RadioButton4"
                                   << QStringList{"RadioButton4", "Button1", "Edit6"} + tail;
        // clang-format on
    }
    void tabVisitsEveryTabStop() {
        QFETCH(QString, radio);
        QFETCH(QStringList, cycle);
        // Chosen without the focus, as the program or a screen reader does;
        // no radio button has had the focus yet.
        auto* choice = form_->findChild<QRadioButton*>(radio);
        choice->setChecked(true);
        QVERIFY(choice->isChecked());
        FocusOn(cycle.constFirst());

        QStringList backward{FocusName()};
        for (qsizetype i = 0; i < cycle.size(); ++i) {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward << FocusName();
        }
        QStringList reversed{cycle.constFirst()};
        for (auto it = cycle.crbegin(); it != cycle.crend(); ++it) {
            reversed << *it;
        }
        QCOMPARE(backward, reversed);

        QStringList forward{FocusName()};
        for (qsizetype i = 0; i < cycle.size(); ++i) {
            Press(Qt::Key_Tab);
            forward << FocusName();
        }
        QCOMPARE(forward, cycle + QStringList{cycle.constFirst()});
        QVERIFY(choice->isChecked());  // Tab selects nothing
    }

    // The arrow keys step through the controls in tab order, tab stops or
    // not; a radio button reached this way becomes checked and selects its
    // shape with all its effects.
    void arrowKeysSelectShapes_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("enabledInput");
        using K = QList<int>;
        // Down from the button goes to the next control that can take the
        // focus; with the rectangle, d, v and r are disabled.
        // clang-format off
        QTest::newRow("up_to_circle")      << K{Qt::Key_Up} << "RadioButton4" << "RadioButton4" << "Edit6";
        QTest::newRow("left_to_circle")    << K{Qt::Key_Left} << "RadioButton4" << "RadioButton4" << "Edit6";
        QTest::newRow("up_twice_to_trapezoid")
            << K{Qt::Key_Up, Qt::Key_Up} << "RadioButton3" << "RadioButton3" << "Edit1 Edit2 Edit3 Edit4 Edit5";
        QTest::newRow("up_three_times_to_triangle")
            << K{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << "RadioButton2" << "RadioButton2" << "Edit1 Edit2 Edit3 Edit5";
        QTest::newRow("up_four_times_back_to_rectangle")
            << K{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << "RadioButton1" << "RadioButton1" << "Edit1 Edit2";
        QTest::newRow("up_then_down_back_to_button")
            << K{Qt::Key_Up, Qt::Key_Down} << "Button1" << "RadioButton4" << "Edit6";
        QTest::newRow("up_then_right_back_to_button")
            << K{Qt::Key_Up, Qt::Key_Right} << "Button1" << "RadioButton4" << "Edit6";
        QTest::newRow("down_skips_disabled_fields")
            << K{Qt::Key_Down} << "Edit7" << "RadioButton1" << "Edit1 Edit2";
        // clang-format on
    }
    void arrowKeysSelectShapes() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, focus);
        QFETCH(QString, checked);
        QFETCH(QString, enabledInput);
        // To "Výpočet" with Tab alone: a, b, the checked shape, the button.
        for (int i = 0; i < 3; ++i) {
            Press(Qt::Key_Tab);
        }
        QCOMPARE(FocusName(), "Button1");
        for (int k : keys) {
            Press(Qt::Key(k));
        }
        QCOMPARE(FocusName(), focus);
        QVERIFY(form_->findChild<QRadioButton*>(checked)->isChecked());
        QStringList enabled;
        for (QLineEdit* field :
             {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit5, form_->Edit6}) {
            if (field->isEnabled()) {
                enabled << field->objectName();
            }
        }
        QCOMPARE(enabled.join(' '), enabledInput);
    }

    // With the keyboard alone a user reaches and works both buttons and both
    // check boxes: Space presses; Enter presses nothing.
    void spaceWorksButtonsAndCheckBoxes() {
        for (int i = 0; i < 3; ++i) {
            Press(Qt::Key_Tab);
        }
        QCOMPARE(FocusName(), "Button1");
        Press(Qt::Key_Return);
        Press(Qt::Key_Enter);
        QCOMPARE(form_->Edit7->text(), QString());
        Press(Qt::Key_Space);
        QCOMPARE(form_->Edit7->text(), "40");
        QCOMPARE(form_->Edit8->text(), "100");

        // On to the check boxes: the results, the panel, "Zadání".
        for (const char* next : {"Edit7", "Edit8", "Memo1", "Button2", "CheckBox1"}) {
            Press(Qt::Key_Tab);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        Press(Qt::Key_Space);
        QVERIFY(form_->CheckBox1->isChecked());
        QCOMPARE(MemoText(*form_->Memo1), LessonFileText("uvod.txt"));

        Press(Qt::Key_Tab);
        QCOMPARE(FocusName(), "CheckBox2");
        Press(Qt::Key_Space);
        QVERIFY(form_->CheckBox2->isChecked());
        QCOMPARE(MemoText(*form_->Memo1), LessonFileText("M5.txt"));

        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(FocusName(), "Button2");
        Press(Qt::Key_Return);
        QCOMPARE(MemoText(*form_->Memo1), LessonFileText("M5.txt"));
        Press(Qt::Key_Space);
        QCOMPARE(MemoText(*form_->Memo1), LessonFileText("uvod.txt"));
        QVERIFY(form_->CheckBox1->isChecked());
        QVERIFY(form_->CheckBox2->isChecked());

        // Back to the first check box and off: the introduction stays, the
        // advanced solution goes off with it.
        Press(Qt::Key_Tab);
        QCOMPARE(FocusName(), "CheckBox1");
        Press(Qt::Key_Space);
        QVERIFY(!form_->CheckBox1->isChecked());
        QVERIFY(!form_->CheckBox2->isChecked());
    }

    // With the fragments shown, a shape chosen by keyboard shows its fragment.
    void keyboardShapeChoiceShowsItsFragment() {
        for (int i = 0; i < 3; ++i) {
            Press(Qt::Key_Tab);
        }
        QCOMPARE(FocusName(), "Button1");
        // Forward to the first check box and tick it.
        for (int i = 0; i < 5; ++i) {
            Press(Qt::Key_Tab);
        }
        QCOMPARE(FocusName(), "CheckBox1");
        Press(Qt::Key_Space);
        QVERIFY(form_->CheckBox1->isChecked());
        // Around to the checked radio button, then Down to the triangle.
        for (int i = 0; i < 4; ++i) {
            Press(Qt::Key_Tab);
        }
        QCOMPARE(FocusName(), "RadioButton1");
        Press(Qt::Key_Down);
        QCOMPARE(FocusName(), "RadioButton2");
        QCOMPARE(MemoText(*form_->Memo1), LessonFileText("M2.txt"));
    }

  private:
    QString FocusName() const {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
    }

    void FocusOn(const QString& name) {
        auto* target = form_->findChild<QWidget*>(name);
        QVERIFY(target != nullptr);
        target->setFocus(Qt::OtherFocusReason);
        QCOMPARE(FocusName(), name);
    }

    // One key to whatever has the keyboard focus, as the keyboard sends it.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    QTemporaryDir folder_;
    QString previousDirectory_;
    QStringList errors_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
