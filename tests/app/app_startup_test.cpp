// SPDX-License-Identifier: GPL-3.0-or-later
// The window as start-up leaves it with every content file in the working
// directory: each control's kind, place, text, state and hint, the stacking
// and tab order, the window's own properties, and its first showing by Run.
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>
#include <QtTest>
#include <algorithm>

#include "app/application.h"
#include "app_harness.h"
#include "content/jpeg_picture.h"
#include "content/lesson_text.h"
#include "ui/form1.h"
#include "ui/hints.h"
#include "ui/memo_text.h"

namespace {

const QString kRadioHint = QStringLiteral(
    "Komponenta RadioButton svou vlastnosti Checked (false/true) určuje, zda je vybrána.");
const QString kFieldHint = QStringLiteral("Zadejte vstupní parametry obrazců");

// The controls in the order of the design, which is also their stacking order.
const QStringList kControls{
    "Image1",      "Label1",       "Label2",       "Label3",       "Label4",       "Label5",
    "Label6",      "Label7",       "Label8",       "Edit1",        "Edit2",        "Edit3",
    "RadioGroup1", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "Button1",
    "Edit4",       "Edit5",        "Edit6",        "Edit7",        "Edit8",        "Memo1",
    "Button2",     "CheckBox1",    "CheckBox2"};

// The controls that can take the focus, in tab order.
const QStringList kTabOrder{
    "Edit1",        "Edit2",        "Edit3",   "RadioGroup1", "RadioButton1", "RadioButton2",
    "RadioButton3", "RadioButton4", "Button1", "Edit4",       "Edit5",        "Edit6",
    "Edit7",        "Edit8",        "Memo1",   "Button2",     "CheckBox1",    "CheckBox2"};

QWidget* Control(const QString& name) {
    return Form1->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

QString CaptionOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        return field->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
        return frame->title();
    }
    return {};
}

bool IsReadOnly(const QWidget* control) {
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        return field->isReadOnly();
    }
    if (const auto* panel = qobject_cast<const QPlainTextEdit*>(control)) {
        return panel->isReadOnly();
    }
    return false;
}

// Closes the hint at once rather than after its fade-out delay.
void CloseHint() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel")) {
            window->close();
        }
    }
}

// The hint the control shows when the mouse rests on it: the text of the
// tool tip that opens, or an empty string when none does.
QString HintShownBy(QWidget* control) {
    const QPoint centre = control->rect().center();
    QHelpEvent rest(QEvent::ToolTip, centre, control->mapToGlobal(centre));
    QApplication::sendEvent(control, &rest);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    CloseHint();
    return shown;
}

QString ExpectedTitleOfThisProgram() {
    // The test program's file is named app_startup_test: the first letter
    // stays as it is, the name has no dot.
    return QStringLiteral("app_startup_test");
}

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { program_.Start(); }
    void cleanup() { QCOMPARE(program_.Finish(), QStringList()); }

    void controlAfterStartUp_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("hintShown");

        const auto row = [](const char* name, const char* kind, QRect place, const QString& caption,
                            bool enabled, bool readOnly, const QString& hint, bool shown) {
            QTest::newRow(name) << QString(name) << QString(kind) << place << caption << enabled
                                << readOnly << hint << shown;
        };
        row("Image1", "TImage", {8, 8, 273, 257}, "", true, false,
            QStringLiteral("Popis a značení základních geometrických obrazců"), true);
        row("Label1", "QLabel", {8, 293, 41, 13}, "Strana a", true, false, "", false);
        row("Label2", "QLabel", {8, 339, 41, 13}, "Strana b", true, false, "", false);
        row("Label3", "QLabel", {8, 459, 37, 13}, QStringLiteral("Výška v"), true, false, "",
            false);
        row("Label4", "QLabel", {8, 501, 45, 13}, QStringLiteral("Poloměr r"), true, false, "",
            false);
        row("Label5", "QLabel", {160, 455, 32, 13}, "Obvod", true, false, "", false);
        row("Label6", "QLabel", {161, 501, 31, 13}, "Obsah", true, false, "", false);
        row("Label7", "QLabel", {8, 379, 40, 13}, "Strana c", true, false, "", false);
        row("Label8", "QLabel", {8, 419, 41, 13}, "Strana d", true, false, "", false);
        row("Edit1", "TEdit", {8, 312, 121, 21}, "10", true, false, kFieldHint, true);
        row("Edit2", "TEdit", {8, 352, 121, 21}, "10", true, false, kFieldHint, true);
        // Disabled fields keep their hint but show none.
        row("Edit3", "TEdit", {8, 392, 121, 21}, "10", false, false, kFieldHint, false);
        row("RadioGroup1", "QGroupBox", {160, 312, 121, 127}, QStringLiteral("Geometrické útvary"),
            true, false, "Komponenta RadioGroup seskupuje  komponenty RadioButton.", false);
        row("RadioButton1", "QRadioButton", {176, 338, 75, 17}, QStringLiteral("Obdélník"), true,
            false, kRadioHint, true);
        row("RadioButton2", "QRadioButton", {176, 361, 75, 17}, QStringLiteral("Trojúhelník"), true,
            false, kRadioHint, true);
        row("RadioButton3", "QRadioButton", {176, 384, 75, 17}, QStringLiteral("Lichoběžník"), true,
            false, kRadioHint, true);
        row("RadioButton4", "QRadioButton", {176, 407, 75, 17}, QStringLiteral("Kružnice"), true,
            false, kRadioHint, true);
        row("Button1", "QPushButton", {296, 520, 75, 25}, QStringLiteral("Výpočet"), true, false,
            "", false);
        row("Edit4", "TEdit", {8, 438, 121, 21}, "10", false, false, kFieldHint, false);
        row("Edit5", "TEdit", {8, 474, 121, 21}, "10", false, false, kFieldHint, false);
        row("Edit6", "TEdit", {8, 520, 121, 21}, "10", false, false, kFieldHint, false);
        row("Edit7", "TEdit", {160, 474, 121, 21}, "", true, true,
            QStringLiteral(
                "Po stisku tlačítka Výpočet zde obdržíte hodnotu obvodu vybraného obrazce"),
            true);
        row("Edit8", "TEdit", {161, 520, 121, 21}, "", true, true,
            QStringLiteral(
                "Po stisku tlačítka Výpočet zde obdržíte hodnotu obsahu vybraného obrazce"),
            true);
        row("Memo1", "QPlainTextEdit", {296, 8, 488, 506}, "", true, false, "", false);
        row("Button2", "QPushButton", {709, 520, 75, 25}, QStringLiteral("Zadání"), true, false, "",
            false);
        row("CheckBox1", "QCheckBox", {392, 528, 169, 17}, "Zobrazit fragmenty programu", true,
            false, "", false);
        row("CheckBox2", "QCheckBox", {584, 528, 97, 17}, QStringLiteral("Pokročilé řešení"), true,
            false, "", false);
    }
    void controlAfterStartUp() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(bool, readOnly);
        QFETCH(QString, hint);
        QFETCH(bool, hintShown);

        program_.Application().CreateForm();
        QWidget* control = Control(name);
        QVERIFY(control != nullptr);
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
        QCOMPARE(control->pos(), place.topLeft());
        QCOMPARE(control->height(), place.height());
        // Every caption shows whole; a label, check box or radio button may
        // be wider than designed for it, nothing else.
        QVERIFY2(CaptionShowsWhole(control), qPrintable(name));
        if (kind == "QLabel" || kind == "QCheckBox" || kind == "QRadioButton") {
            QVERIFY(control->width() >= place.width());
        } else {
            QCOMPARE(control->width(), place.width());
        }
        QCOMPARE(CaptionOf(control), caption);
        QCOMPARE(control->isEnabled(), enabled);
        QCOMPARE(IsReadOnly(control), readOnly);
        QCOMPARE(Hint(control), hint);
        QCOMPARE(HintShownBy(control), hintShown ? hint : QString());
        QCOMPARE(control->font(), Form1->font());
    }

    // Resting on a control shows its hint after the pause; while a hint is
    // showing, moving on to the next control shows that one's at once, also
    // for a third and a fourth in a row. A disabled field shows none.
    void nextControlsHintFollowsAtOnce() {
        QVERIFY(program_.ShowMainWindow());
        const auto moveTo = [](QWidget* control) {
            QTest::mouseMove(control, control->rect().center());
        };
        const auto shown = [] { return QToolTip::isVisible() ? QToolTip::text() : QString(); };

        moveTo(Form1->Edit1);
        // Resting on the first control shows nothing before the pause.
        QTest::qWait(0);
        QCOMPARE(shown(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(shown(), kFieldHint, 3000);

        const QString perimeterHint = Hint(Form1->Edit7);
        for (const auto& [control, hint] : std::initializer_list<std::pair<QWidget*, QString>>{
                 {Form1->RadioButton1, kRadioHint},
                 {Form1->Edit7, perimeterHint},
                 {Form1->Edit2, kFieldHint},
                 {Form1->RadioButton2, kRadioHint}}) {
            moveTo(control);
            // No waiting: only what is already due runs.
            QTest::qWait(0);
            QVERIFY2(shown() == hint, qPrintable(control->objectName() + ": " + shown()));
        }
        // The hint that followed stays, though the one before it was leaving.
        QTest::qWait(600);
        QCOMPARE(shown(), kRadioHint);

        // A disabled field shows nothing, even while a hint is showing.
        QVERIFY(!Form1->Edit3->isEnabled());
        moveTo(Form1->Edit3);
        QTRY_COMPARE_WITH_TIMEOUT(shown(), QString(), 3000);
        CloseHint();
    }

    void controlsStackInDesignOrder() {
        program_.Application().CreateForm();
        QStringList stacking;
        for (QObject* child : Form1->children()) {
            if (kControls.contains(child->objectName())) {
                stacking.append(child->objectName());
            }
        }
        QCOMPARE(stacking, kControls);
    }

    void focusChainFollowsTabOrder() {
        program_.Application().CreateForm();
        QStringList chain;
        QWidget* control = Form1->Edit1;
        do {
            if (kTabOrder.contains(control->objectName()) &&
                !chain.contains(control->objectName())) {
                chain.append(control->objectName());
            }
            control = control->nextInFocusChain();
        } while (control != Form1->Edit1);
        QCOMPARE(chain, kTabOrder);
        // Labels and the picture take no focus; the frame takes it only from
        // the arrow keys, never from Tab or a click.
        for (const QString& name : kControls) {
            if (!kTabOrder.contains(name) || name == "RadioGroup1") {
                QCOMPARE(Control(name)->focusPolicy(), Qt::NoFocus);
            }
        }
    }

    void windowAfterStartUp() {
        QCOMPARE(program_.Application().Title, ExpectedTitleOfThisProgram());
        program_.Application().CreateForm();
        QVERIFY(Form1 != nullptr);
        QCOMPARE(program_.Application().MainForm(), Form1);
        QVERIFY(!Form1->isVisible());
        QCOMPARE(Form1->windowTitle(),
                 QStringLiteral("Výpočet obvodu a obsahu geometrických obrazců"));
        // Not shown yet, the window has no frame: outer size and size agree.
        QCOMPARE(Form1->OuterSize(), QSize(800, 600));
        QCOMPARE(Form1->size(), QSize(800, 600));
        QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);

        QCOMPARE(Form1->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(Form1->font().pixelSize(), 11);
        QCOMPARE(QFontInfo(Form1->font()).family(), QStringLiteral("Tahoma"));
        QCOMPARE(HintShownBy(Form1), QString());

        // The rectangle's picture, read from the working directory.
        auto* picture = dynamic_cast<JpegPicture*>(Form1->Image1->Picture.GetGraphic());
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->Bytes(), ShippedContent("obd.jpg"));
        QCOMPARE(QSize(picture->Width(), picture->Height()), QSize(284, 260));

        // The introduction in the panel, as a load of "uvod.txt" shows it.
        QPlainTextEdit introduction;
        LoadLessonText(LessonText::Introduction(), introduction);
        QCOMPARE(MemoText(*Form1->Memo1), MemoText(introduction));
        QVERIFY(Form1->Memo1->toPlainText().startsWith(
            QStringLiteral("VÝPOČET OBVODU A OBSAHU GEOMETRICKÝCH OBRAZCŮ")));

        QCOMPARE(Form1->Edit7->text(), QString());
        QCOMPARE(Form1->Edit8->text(), QString());
        QVERIFY(Form1->RadioButton1->isChecked());
        for (QRadioButton* other :
             {Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4}) {
            QVERIFY(!other->isChecked());
        }
        QVERIFY(!Form1->CheckBox1->isChecked());
        QVERIFY(!Form1->CheckBox2->isChecked());

        // The panel: editable, word-wrapped, Enter breaks the line, no scroll bars.
        QCOMPARE(Form1->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(Form1->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(Form1->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        QCOMPARE(Form1->Timer1->interval(), 100);
        QVERIFY(Form1->Timer1->isActive());
    }

    void runShowsWindowCentredWithFocusInEdit1_data() {
        QTest::addColumn<QList<TestScreen>>("screens");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("one_1920x1080_screen")
            << QList<TestScreen>{{QRect(0, 0, 1920, 1080)}} << QPoint(560, 240);
        QTest::newRow("two_screens_side_by_side")
            << QList<TestScreen>{{QRect(0, 0, 1920, 1080)}, {QRect(1920, 0, 1920, 1080)}}
            << QPoint(1520, 240);
        QTest::newRow("small_800x480_screen")
            << QList<TestScreen>{{QRect(0, 0, 800, 480)}} << QPoint(0, 0);
        // The desktop starts left of the primary screen: 2944 div 2 - 1024 - 400.
        // (The offscreen platform pushes a window whose frame would start
        // left of 0 back to the right, so the position is kept positive.)
        QTest::newRow("second_screen_left_of_primary")
            << QList<TestScreen>{{QRect(0, 0, 1920, 1080)}, {QRect(-1024, 0, 1024, 768)}}
            << QPoint(48, 240);
    }
    void runShowsWindowCentredWithFocusInEdit1() {
        QFETCH(QList<TestScreen>, screens);
        QFETCH(QPoint, position);
        program_.Restart(screens);
        program_.Application().CreateForm();

        struct Seen {
            bool visible = false;
            bool active = false;
            QString focus;
            QPoint outerTopLeft;
            QSize outerSize;
            bool outerSizeSettled = false;
        } seen;
        // Fails the run instead of hanging it if the window never closes.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        QTimer::singleShot(0, [&seen] {
            seen.visible = Form1->isVisible();
            // The platform reports the activation a little later.
            seen.active = QTest::qWaitForWindowActive(Form1);
            seen.focus = QApplication::focusWidget() != nullptr
                             ? QApplication::focusWidget()->objectName()
                             : QString();
            seen.outerTopLeft = Form1->frameGeometry().topLeft();
            // Once the frame is known the outer size is made 800 x 600 again.
            seen.outerSizeSettled = QTest::qWaitFor(
                [] {
                    return Form1->frameGeometry().size() == QSize(800, 600) &&
                           Form1->size() != QSize(800, 600);
                },
                5000);
            seen.outerSize = Form1->frameGeometry().size();
            Form1->close();
        });
        QCOMPARE(program_.Application().Run(), 0);
        QVERIFY(seen.visible);
        QVERIFY(seen.active);
        QCOMPARE(seen.focus, QStringLiteral("Edit1"));
        QCOMPARE(seen.outerTopLeft, position);
        QVERIFY2(seen.outerSizeSettled, qPrintable(QStringLiteral("outer size %1 x %2")
                                                       .arg(seen.outerSize.width())
                                                       .arg(seen.outerSize.height())));
        QVERIFY(!Form1->isVisible());
    }

    // The program's icon, in its six sizes, comes once the window has
    // painted itself: the window manager shows it, the first paint does not.
    void iconComesAfterTheFirstPaint() {
        program_.Application().CreateForm();
        class Watch : public QObject {
          public:
            int paints = 0;
            int paintsBeforeIcon = -1;

          protected:
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    ++paints;
                } else if (event->type() == QEvent::WindowIconChange && paintsBeforeIcon < 0 &&
                           !QApplication::windowIcon().isNull()) {
                    paintsBeforeIcon = paints;
                }
                return false;
            }
        } watch;
        Form1->installEventFilter(&watch);
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        QTimer::singleShot(0, [] {
            (void)QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }, 5000);
            Form1->close();
        });

        QCOMPARE(program_.Application().Run(), 0);

        QCOMPARE(QApplication::windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        QVERIFY2(watch.paintsBeforeIcon >= 1, qPrintable(QString::number(watch.paintsBeforeIcon)));
    }

  private:
    ProgramUnderTest program_;
};

GEOMETRIE_APP_TEST_MAIN(StartUpTest)
#include "app_startup_test.moc"
