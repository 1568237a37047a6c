// SPDX-License-Identifier: GPL-3.0-or-later
// A typed character that a field refuses is explained by a notice at the
// field: which keys show it, where it stands, that it leaves the text and the
// focus alone, what ends it, and what a screen reader hears.

#include <QAccessible>
#include <QAccessibleBridge>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QtPlugin>
#include <QtTest>
#include <memory>

#include "ui/refused_key_notice.h"
#include "window_fixture.h"

using ui_test::Click;
using ui_test::Window;

namespace {

const QString kTitle = QStringLiteral("Nepřijatelný znak");
const QString kText = QStringLiteral(
    "Sem lze psát jen číslice 0 až 9. Desetinné nebo záporné číslo vložte ze schránky (Ctrl+V).");
const QString kShiftLine =
    QStringLiteral("Číslice napíšete se Shiftem nebo na numerické klávesnici.");

struct Heard {
    QAccessible::Event type;
    QString className;
    QAccessible::Role role;
    QString name;
    QString description;
};

// What screen readers are told, in order.
QList<Heard>& HeardEvents() {
    static QList<Heard> heard;
    return heard;
}

// Stands where a screen reader's bridge stands: Qt hands it every
// accessibility event, as the platform's bridge gets them. (Qt's update
// handler would see nothing here: without a platform bridge it counts
// accessibility as off and drops the events before any handler.)
class ListeningBridge : public QAccessibleBridge {
  public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
        QAccessibleInterface* iface = event->accessibleInterface();
        HeardEvents().append(
            {event->type(),
             event->object() != nullptr ? event->object()->metaObject()->className() : "",
             iface != nullptr ? iface->role() : QAccessible::NoRole,
             iface != nullptr ? iface->text(QAccessible::Name) : QString(),
             iface != nullptr ? iface->text(QAccessible::Description) : QString()});
    }
};

}  // namespace

class ListeningBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "listening_bridge.json")

  public:
    // Qt uses the bridge to the end but never deletes it: the test does.
    QAccessibleBridge* create(const QString&) override {
        bridge_ = std::make_unique<ListeningBridge>();
        return bridge_.get();
    }

  private:
    static inline std::unique_ptr<ListeningBridge> bridge_;
};

Q_IMPORT_PLUGIN(ListeningBridgePlugin)

class RefusedKeyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Window> window_;

    TForm1& Form() { return window_->Form(); }
    QLineEdit* Field() { return Form().Edit1; }

    // The notice showing at the field, or none.
    static RefusedKeyNotice* ShownNotice(QWidget* field) {
        for (RefusedKeyNotice* notice : field->findChildren<RefusedKeyNotice*>()) {
            if (notice->isVisible()) {
                return notice;
            }
        }
        return nullptr;
    }
    RefusedKeyNotice* Notice() { return ShownNotice(Field()); }
    bool NoticeShown() { return Notice() != nullptr; }

    void Type(const QString& text, int key = 0, Qt::KeyboardModifiers modifiers = {}) {
        QTest::sendKeyEvent(QTest::Click, Field(),
                            Qt::Key(key != 0 ? key : text[0].toUpper().unicode()), text, modifiers);
    }

    static QRect GlobalRect(const QWidget* control) {
        return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    }

    static QPoint IndicatorCentre(QAbstractButton* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        const auto element = qobject_cast<QCheckBox*>(button) != nullptr
                                 ? QStyle::SE_CheckBoxIndicator
                                 : QStyle::SE_RadioButtonIndicator;
        return button->style()->subElementRect(element, &option, button).center();
    }

    // A click where the window system puts it: into the topmost window at
    // that point that takes input (within its shape), else the main window.
    void ClickAsTheWindowSystemDoes(QPoint global) {
        QWindow* target = Form().windowHandle();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QWindow* handle = top->windowHandle();
            if (top == &Form() || handle == nullptr || !top->isVisible() ||
                (handle->flags() & Qt::WindowTransparentForInput) ||
                !top->frameGeometry().contains(global)) {
                continue;
            }
            const QPoint local = top->mapFromGlobal(global);
            if (top->mask().isEmpty() || top->mask().contains(local)) {
                target = handle;
            }
        }
        // The release goes where the press went, if that window is still there.
        const QPointer<QWindow> pressed = target;
        const QPoint local = target->mapFromGlobal(global);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local);
        if (pressed != nullptr) {
            QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, local);
        }
    }

    // With the shape of radio button `shape` selected and `text` in `field`,
    // the caret after it: the notice that a refused `key` shows, or none.
    RefusedKeyNotice* RefuseIn(QLineEdit* field, int shape, const QString& text, Qt::Key key) {
        ui_test::Click(Form().findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(shape)));
        field->setText(text);
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, key);
        return ShownNotice(field);
    }

    // A refused comma, with the notice showing afterwards.
    void Refuse() {
        Type(",", Qt::Key_Comma);
        QVERIFY(NoticeShown());
    }

  private slots:
    void initTestCase() { ui_test::SetUpProgram(); }
    // The window active, "1" in Edit1, the caret after it, the focus there.
    void init() {
        window_ = std::make_unique<Window>();
        QVERIFY(window_->WaitUntilShown());
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        Field()->setText("1");
        Field()->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), Field());
    }
    void cleanup() {
        window_.reset();
        QApplication::clipboard()->clear();
    }

    // key 0: the key of the text's character.
    void typedKeyShowsTheNoticeOnlyWhenRefused_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QString>("fieldText");  // afterwards; the caret was after "1"
        // The notice adds how digits are typed on the Czech keyboard.
        QTest::addColumn<bool>("shiftLine");

        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int ctrl = Qt::ControlModifier;
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("comma") << 0 << none << "," << true << "1" << false;
        QTest::newRow("point") << 0 << none << "." << true << "1" << false;
        QTest::newRow("minus") << 0 << none << "-" << true << "1" << false;
        QTest::newRow("plus_with_shift") << 0 << shift << "+" << true << "1" << true;
        QTest::newRow("exponent_letter") << 0 << none << "e" << true << "1" << false;
        QTest::newRow("space") << 0 << none << " " << true << "1" << false;
        QTest::newRow("czech_letter") << 0 << none << QStringLiteral("ě") << true << "1" << true;
        QTest::newRow("keypad_comma")
            << int(Qt::Key_Comma) << keypad << "," << true << "1" << false;
        // What the Czech keyboard types on the keys 1 to 0 without Shift.
        for (const QString& typed :
             {QStringLiteral("+"), QStringLiteral("ě"), QStringLiteral("š"), QStringLiteral("č"),
              QStringLiteral("ř"), QStringLiteral("ž"), QStringLiteral("ý"), QStringLiteral("á"),
              QStringLiteral("í"), QStringLiteral("é")}) {
            QTest::addRow("czech_digit_key_%s", qPrintable(typed))
                << 0 << none << typed << true << "1" << true;
        }
        // Czech letters on other keys.
        QTest::newRow("czech_letter_u_ring")
            << 0 << none << QStringLiteral("ů") << true << "1" << false;
        QTest::newRow("czech_letter_u_acute")
            << 0 << none << QStringLiteral("ú") << true << "1" << false;
        QTest::newRow("other_script_digit")
            << 0 << none << QStringLiteral("٣") << true << "1" << false;

        QTest::newRow("digit") << 0 << none << "5" << false << "15" << false;
        QTest::newRow("digit_with_shift") << 0 << shift << "2" << false << "12" << false;
        QTest::newRow("keypad_digit") << int(Qt::Key_7) << keypad << "7" << false << "17" << false;
        QTest::newRow("backspace")
            << int(Qt::Key_Backspace) << none << "\b" << false << "" << false;
        QTest::newRow("delete") << int(Qt::Key_Delete) << none << "\x7f" << false << "1" << false;
        QTest::newRow("left") << int(Qt::Key_Left) << none << "" << false << "1" << false;
        QTest::newRow("right") << int(Qt::Key_Right) << none << "" << false << "1" << false;
        QTest::newRow("home") << int(Qt::Key_Home) << none << "" << false << "1" << false;
        QTest::newRow("end") << int(Qt::Key_End) << none << "" << false << "1" << false;
        QTest::newRow("shift_alone") << int(Qt::Key_Shift) << shift << "" << false << "1" << false;
        QTest::newRow("enter") << int(Qt::Key_Return) << none << "\r" << false << "1" << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << false << "1" << false;
        QTest::newRow("ctrl_a") << int(Qt::Key_A) << ctrl << "\x01" << false << "1" << false;
        QTest::newRow("ctrl_c") << int(Qt::Key_C) << ctrl << "\x03" << false << "1" << false;
        QTest::newRow("ctrl_v_pastes_a_comma")
            << int(Qt::Key_V) << ctrl << "\x16" << false << "1-2,5" << false;
        // A shortcut that found no control: not typing, though not taken.
        QTest::newRow("alt_letter")
            << int(Qt::Key_X) << int(Qt::AltModifier) << "x" << false << "1" << false;
    }
    void typedKeyShowsTheNoticeOnlyWhenRefused() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, notice);
        QFETCH(QString, fieldText);
        QFETCH(bool, shiftLine);
        QApplication::clipboard()->setText("-2,5");

        if (key == 0) {
            key = text[0].toUpper().unicode();
        }
        QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));

        // At once: no event has been processed since the key.
        QCOMPARE(NoticeShown(), notice);
        QCOMPARE(Field()->text(), fieldText);
        QCOMPARE(QApplication::focusWidget(), Field());
        QCOMPARE(QApplication::activeWindow(), &Form());
        if (notice) {
            QCOMPARE(Notice()->Text(), shiftLine ? kText + '\n' + kShiftLine : kText);
            QCOMPARE(Notice()->accessibleDescription(), Notice()->Text());
        }
    }

    void tabNeverShowsTheNotice() {
        QTest::keyClick(Field(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form().Edit2);
        QVERIFY(!NoticeShown());
        QTest::keyClick(Form().Edit2, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Field());
        QVERIFY(!NoticeShown());
    }

    // Each field that takes typing explains itself; the result fields
    // refuse nothing, as they take no typing at all.
    void everyInputFieldShowsItsOwnNotice() {
        Click(Form().RadioButton3);  // a, b, c, d and v enabled
        for (QLineEdit* field :
             {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4, Form().Edit5}) {
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_Comma);
            QVERIFY2(ShownNotice(field) != nullptr, qPrintable(field->objectName()));
        }
        for (QLineEdit* field : {Form().Edit7, Form().Edit8}) {
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_Comma);
            QCOMPARE(field->findChild<RefusedKeyNotice*>(), nullptr);
            QCOMPARE(field->text(), QString());
        }
    }

    // A window of its own at the field, pointing at its lower edge or, where
    // it would cover "Výpočet" or the next field to type into, at its upper
    // edge; on the screen; taking neither the focus nor the activation.
    void noticeLeavesThePupilsNextTargetsFree_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("shape");  // the radio button's number
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("above");
        QTest::addColumn<QString>("nextField");

        // Below "Strana a" lies "Strana b".
        QTest::newRow("strana_a_above_strana_b") << "Edit1" << 1 << "1" << true << "Edit2";
        // Nothing to leave free below "Strana b" (c is disabled).
        QTest::newRow("strana_b_below") << "Edit2" << 1 << "1" << false << "Edit1";
        // Below "Výška v" the notice would reach over "Výpočet".
        QTest::newRow("vyska_v_long_value_above_vypocet")
            << "Edit5" << 3 << "123456789012345678" << true << "Edit1";
        QTest::newRow("strana_c_above_strana_d") << "Edit3" << 3 << "10" << true << "Edit4";
    }
    void noticeLeavesThePupilsNextTargetsFree() {
        QFETCH(QString, field);
        QFETCH(int, shape);
        QFETCH(QString, text);
        QFETCH(bool, above);
        QFETCH(QString, nextField);
        auto* edit = Form().findChild<QLineEdit*>(field);
        RefusedKeyNotice* notice = RefuseIn(edit, shape, text, Qt::Key_Comma);
        QVERIFY(notice != nullptr);

        const QRect balloon = notice->frameGeometry();
        const QRect at = GlobalRect(edit);
        if (above) {
            QCOMPARE(balloon.bottom(), at.top() - 1);
        } else {
            QCOMPARE(balloon.top(), at.bottom() + 1);
        }
        QVERIFY2(balloon.left() < at.right() && balloon.right() > at.left(),
                 "the notice is not at the field");
        QVERIFY(Form().screen()->availableGeometry().contains(balloon));
        QVERIFY(!balloon.intersects(GlobalRect(Form().Button1)));
        if (!nextField.isEmpty()) {
            QVERIFY(!balloon.intersects(GlobalRect(Form().findChild<QWidget*>(nextField))));
        }
        QVERIFY(notice->isWindow());
        QVERIFY(!notice->isActiveWindow());
        QVERIFY(notice->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(notice->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // A click while the notice shows reaches the control under the pointer,
    // also where the notice lies over it, and ends the notice; what the
    // pupil types next goes where the click put the focus.
    void clickWhileTheNoticeShowsReachesItsControl_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("underTheNotice");

        QTest::newRow("next_field") << "Edit1" << 1 << "Edit2" << false;
        QTest::newRow("vypocet_beside_a_long_value") << "Edit5" << 3 << "Button1" << false;
        QTest::newRow("radio_button_under_the_notice") << "Edit3" << 3 << "RadioButton2" << true;
        QTest::newRow("field_under_the_notice") << "Edit3" << 3 << "Edit2" << true;
        QTest::newRow("check_box") << "Edit1" << 1 << "CheckBox1" << false;
    }
    void clickWhileTheNoticeShowsReachesItsControl() {
        QFETCH(QString, field);
        QFETCH(int, shape);
        QFETCH(QString, target);
        QFETCH(bool, underTheNotice);
        auto* edit = Form().findChild<QLineEdit*>(field);
        const QString text = field == "Edit5" ? "123456789012345678" : "10";
        const QPointer<RefusedKeyNotice> notice = RefuseIn(edit, shape, text, Qt::Key_X);
        QVERIFY(notice != nullptr);

        auto* control = Form().findChild<QWidget*>(target);
        QPoint point = control->rect().center();
        if (auto* button = qobject_cast<QAbstractButton*>(control);
            button != nullptr && qobject_cast<QPushButton*>(control) == nullptr) {
            point = IndicatorCentre(button);
        }
        const QPoint global = control->mapToGlobal(point);
        QCOMPARE(notice->frameGeometry().contains(global), underTheNotice);
        ClickAsTheWindowSystemDoes(global);

        QTRY_VERIFY(notice == nullptr);
        QCOMPARE(edit->text(), text);
        if (auto* line = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(QApplication::focusWidget(), line);
            const QString before = line->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
            QCOMPARE(line->text(), before + "7");
        } else if (control == Form().Button1) {
            QVERIFY(!Form().Edit7->text().isEmpty());
        } else {
            QVERIFY(qobject_cast<QAbstractButton*>(control)->isChecked());
        }
    }

    // Where the screen ends below the field, the notice stands above it,
    // pointing down at its upper edge.
    void noticeStandsAboveTheFieldAtTheFootOfTheScreen() {
        const QRect screen = Form().screen()->availableGeometry();
        const QPoint fieldOffset = Field()->mapTo(&Form(), QPoint(0, Field()->height()));
        Form().move(Form().x(), screen.bottom() + 1 - fieldOffset.y() - 5);
        // A few pixels of room below the field, far too few for the notice.
        QTRY_VERIFY(screen.bottom() - Field()->mapToGlobal(QPoint(0, Field()->height())).y() < 10);
        Field()->setFocus(Qt::OtherFocusReason);

        Refuse();
        const QRect field(Field()->mapToGlobal(QPoint(0, 0)), Field()->size());
        const QRect balloon = Notice()->frameGeometry();
        QCOMPARE(balloon.bottom(), field.top() - 1);
        QVERIFY(screen.contains(balloon));
    }

    // Across, the notice stays within the field's window, also where the
    // screen would have room beyond the window's edge: a field at the
    // window's left edge in a window a little right of the screen's edge, or
    // at the right edge of a window narrower than the screen.
    void noticeStaysWithinTheWindowAcross_data() {
        QTest::addColumn<int>("windowLeft");
        QTest::addColumn<int>("windowWidth");  // 0: as designed
        QTest::addColumn<bool>("atRightEdge");
        QTest::newRow("field_at_the_left_edge") << 30 << 0 << false;
        QTest::newRow("field_at_the_right_edge") << 0 << 500 << true;
    }
    void noticeStaysWithinTheWindowAcross() {
        QFETCH(int, windowLeft);
        QFETCH(int, windowWidth);
        QFETCH(bool, atRightEdge);
        if (windowWidth > 0) {
            Form().resize(windowWidth, Form().height());
        }
        Form().move(windowLeft, Form().y());
        QTRY_COMPARE(Form().frameGeometry().left(), windowLeft);
        Field()->move(atRightEdge ? Form().width() - Field()->width() : 0, Field()->y());
        Field()->setFocus(Qt::OtherFocusReason);

        Refuse();
        const QRect balloon = Notice()->frameGeometry();
        const QRect window = Form().frameGeometry();
        QVERIFY2(balloon.left() >= window.left() && balloon.right() <= window.right(),
                 qPrintable(QStringLiteral("notice %1..%2, window %3..%4")
                                .arg(balloon.left())
                                .arg(balloon.right())
                                .arg(window.left())
                                .arg(window.right())));
        const QRect field = GlobalRect(Field());
        QVERIFY2(balloon.left() < field.right() && balloon.right() > field.left(),
                 "the notice is not at the field");
        QVERIFY(Form().screen()->availableGeometry().contains(balloon));
    }

    void nextKeyOrClickEndsTheNotice_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("fieldText");

        QTest::newRow("digit") << "digit" << false << "12";
        QTest::newRow("backspace") << "backspace" << false << "";
        QTest::newRow("arrow") << "arrow" << false << "1";
        QTest::newRow("tab") << "tab" << false << "1";
        QTest::newRow("click_in_the_field") << "click_field" << false << "1";
        QTest::newRow("click_on_another_control") << "click_radio" << false << "1";
        QTest::newRow("click_on_the_notice") << "click_notice" << false << "1";
        QTest::newRow("typed_digit_from_input_method") << "input_method_digit" << false << "12";
        QTest::newRow("another_refused_key_keeps_it") << "comma" << true << "1";
        QTest::newRow("shift_on_the_way_to_a_digit_keeps_it") << "shift" << true << "1";
    }
    void nextKeyOrClickEndsTheNotice() {
        QFETCH(QString, what);
        QFETCH(bool, stays);
        QFETCH(QString, fieldText);
        Refuse();
        const QPointer<RefusedKeyNotice> notice = Notice();

        if (what == "digit") {
            QTest::keyClick(Field(), Qt::Key_2);
        } else if (what == "backspace") {
            QTest::keyClick(Field(), Qt::Key_Backspace);
        } else if (what == "arrow") {
            QTest::keyClick(Field(), Qt::Key_Left);
        } else if (what == "tab") {
            QTest::keyClick(Field(), Qt::Key_Tab);
        } else if (what == "click_field") {
            QTest::mouseClick(Field(), Qt::LeftButton);
        } else if (what == "click_radio") {
            QTest::mouseClick(Form().RadioButton1, Qt::LeftButton);
        } else if (what == "click_notice") {
            QTest::mouseClick(notice, Qt::LeftButton);
        } else if (what == "input_method_digit") {
            QInputMethodEvent typed;
            typed.setCommitString("2");
            QApplication::sendEvent(Field(), &typed);
        } else if (what == "comma") {
            QTest::keyClick(Field(), Qt::Key_Comma);
        } else if (what == "shift") {
            QTest::keyPress(Field(), Qt::Key_Shift, Qt::ShiftModifier);
        }

        QCOMPARE(NoticeShown(), stays);
        QCOMPARE(Field()->text(), fieldText);
        if (!stays) {
            // Gone for good, not left hidden where screen readers would
            // still find it.
            QTRY_VERIFY(notice == nullptr);
        }
    }

    void noticeEndsByItselfAfterAFewSeconds() {
        Refuse();
        QTest::qWait(int((kRefusedKeyNoticeTime - std::chrono::seconds(1)).count()));
        QVERIFY2(NoticeShown(), "gone before it could be read");
        QTRY_VERIFY_WITH_TIMEOUT(!NoticeShown(), 2000);
        QCOMPARE(QApplication::focusWidget(), Field());
    }

    void noticeEndsWhenTheFocusLeavesTheField() {
        Refuse();
        Form().Edit2->setFocus(Qt::OtherFocusReason);
        QVERIFY(!NoticeShown());
    }

    void inputMethodTextIsExplainedToo() {
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("2,5"));
        QApplication::sendEvent(Field(), &typed);
        QVERIFY(NoticeShown());
        QCOMPARE(Field()->text(), "1");
    }

    // Every refusal is told: the notice shows as a notification whose name
    // is the title and whose description the text (what a screen reader on
    // the accessibility bus reads out), and as an alert. While it shows it is
    // part of the application's tree; once gone, it is gone from there too.
    void screenReaderHearsTheNotice() {
        HeardEvents().clear();
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        const auto noticesInTree = [application] {
            int notices = 0;
            for (int i = 0; i < application->childCount(); ++i) {
                notices += application->child(i)->role() == QAccessible::Notification ? 1 : 0;
            }
            return notices;
        };
        Type(",", Qt::Key_Comma);
        const QPointer<RefusedKeyNotice> first = Notice();
        QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(first);
        QVERIFY(application->indexOfChild(notice) >= 0);
        QVERIFY(!notice->state().invisible);
        QCOMPARE(noticesInTree(), 1);
        QTest::keyClick(Field(), Qt::Key_3);
        QTRY_VERIFY(first == nullptr);
        QCOMPARE(noticesInTree(), 0);
        Type("a");

        for (const QAccessible::Event type : {QAccessible::ObjectShow, QAccessible::Alert}) {
            QList<Heard> told;
            for (const Heard& heard : HeardEvents()) {
                if (heard.type == type && heard.className == "RefusedKeyNotice") {
                    told.append(heard);
                }
            }
            QCOMPARE(told.size(), 2);
            for (const Heard& heard : told) {
                QCOMPARE(heard.role, QAccessible::Notification);
                QCOMPARE(heard.name, kTitle);
                QCOMPARE(heard.description, kText);
            }
        }
        QCOMPARE(Field()->text(), "13");
    }
};

QTEST_MAIN(RefusedKeyTest)
#include "ui_refused_key_test.moc"
