// SPDX-License-Identifier: GPL-3.0-or-later
// The layout on screens of other resolutions: the window's font follows the
// resolution, and when its text height changes, every control's edges and the
// client size follow the text height; one-line fields keep their height.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app_harness.h"
#include "ui/caption_fit.h"
#include "ui/form1.h"
#include "ui/layout_scaling.h"
#include "ui/window_fonts.h"

namespace {

// The starting point the tests expect before scaling: an 11-pixel font and a 792 x 566 client
// area. The first test compares a new window with both, so a changed design fails there and not
// later in the scaled numbers.
constexpr int kDesignPixelSize = 11;
const QSize kDesignClientSize(792, 566);

// The window's controls with their places as the design has them.
QMap<QString, QRect> Places(const QWidget* window) {
    QMap<QString, QRect> places;
    // children() lists direct children only, so widgets nested inside a control are left out.
    // Unnamed ones are skipped because the name is the map's key; two controls sharing a name
    // would leave one entry.
    for (const QObject* child : window->children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control != nullptr && !control->objectName().isEmpty()) {
            places.insert(control->objectName(), control->geometry());
        }
    }
    return places;
}

// A coordinate times newHeight / designHeight, rounded half away from zero.
int Scaled(int value, int newHeight, int designHeight) {
    // The conversion to double comes first, so the division keeps its fraction for lround. With
    // heights 13 and 16, 296 becomes 364.3 and gives 364.
    return int(std::lround(double(value) * newHeight / designHeight));
}

// The height of the text "0" as this platform measures it.
int TextHeight(int pixelSize) {
    // Only the size is replaced; the rest of the window's font stays, so the height is that of the
    // font the controls use.
    QFont font = WindowFont();
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}

}  // namespace

// Compares the scaled layout with positions the test works out itself from measured text heights,
// so no pixel result depends on one platform's font metrics. The first two tests build a TForm1
// directly and call ScaleLayout or FitCaptions on it; the last goes through CreateForm on a
// simulated screen.
class LayoutScalingTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { program_.Start(); }
    // Qt Test runs init and cleanup around each data row, so every row gets a freshly started
    // program, and a non-empty list from Finish fails the row.
    void cleanup() { QCOMPARE(program_.Finish(), QStringList()); }

    void layoutFollowsTheTextHeight_data() {
        QTest::addColumn<int>("dotsPerInch");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("96_design_resolution") << 96 << 11;
        // 11 x 100 / 96 = 11.46: the font stays, and so does the layout.
        QTest::newRow("100_font_unchanged") << 100 << 11;
        QTest::newRow("120_font_13.75_to_14") << 120 << 14;
        // 11 x 144 / 96 is exactly 16.5, the one tie among the rows: rounding half to even would
        // give 16 and fail here.
        QTest::newRow("144_font_16.5_half_up_to_17") << 144 << 17;
        QTest::newRow("192_font_doubled") << 192 << 22;
        QTest::newRow("72_font_8.25_to_8") << 72 << 8;
    }
    void layoutFollowsTheTextHeight() {
        QFETCH(int, dotsPerInch);
        QFETCH(int, pixelSize);
        TForm1 window;
        QCOMPARE(window.font().pixelSize(), kDesignPixelSize);
        QCOMPARE(window.size(), kDesignClientSize);
        // Copies of the rectangles, taken before scaling, since ScaleLayout moves the controls
        // themselves.
        const QMap<QString, QRect> design = Places(&window);
        // Guards the loops below, which check only what the map holds: a control that lost its
        // name would otherwise drop out unnoticed.
        QCOMPARE(design.size(), 27);

        ScaleLayout(&window, dotsPerInch);

        QCOMPARE(window.font().pixelSize(), pixelSize);
        // The layout's factor is the ratio of these two heights, not of the pixel sizes or
        // resolutions. Where the font stays at 11 the ratio is 1 and nothing may move.
        const int designHeight = TextHeight(kDesignPixelSize);
        const int newHeight = TextHeight(pixelSize);
        QCOMPARE(window.size(),
                 QSize(Scaled(792, newHeight, designHeight), Scaled(566, newHeight, designHeight)));
        for (auto it = design.cbegin(); it != design.cend(); ++it) {
            const QWidget* control = window.findChild<QWidget*>(it.key());
            const QRect was = it.value();
            const int left = Scaled(was.left(), newHeight, designHeight);
            const int top = Scaled(was.top(), newHeight, designHeight);
            // Left plus width, because QRect::right() is one less than that. Edges are scaled, not
            // widths: with heights 13 and 16, Button1's edges 296 and 371 become 364 and 457, so
            // it is 93 wide, while its width of 75 scaled alone would give 92.
            const int right = Scaled(was.left() + was.width(), newHeight, designHeight);
            const int bottom = Scaled(was.top() + was.height(), newHeight, designHeight);
            // The cast also matches classes derived from QLineEdit. Such a field still moves with
            // its scaled top edge; only its height is exempt.
            const bool oneLineField = qobject_cast<const QLineEdit*>(control) != nullptr;
            const QRect expected(left, top, right - left,
                                 oneLineField ? was.height() : bottom - top);
            QVERIFY2(control->geometry() == expected,
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, expected %6,%7 %8x%9")
                                    .arg(it.key())
                                    .arg(control->x())
                                    .arg(control->y())
                                    .arg(control->width())
                                    .arg(control->height())
                                    .arg(expected.x())
                                    .arg(expected.y())
                                    .arg(expected.width())
                                    .arg(expected.height())));
            QCOMPARE(control->font().pixelSize(), pixelSize);
        }
        // Then, as start-up does, captions cut by the scaled font grow to
        // show whole; only widths change.
        const QMap<QString, QRect> scaled = Places(&window);
        FitCaptions(&window);
        // This search is recursive, unlike Places, so it also returns widgets inside the controls;
        // those missing from the map are skipped.
        for (const QWidget* control : window.findChildren<QWidget*>()) {
            if (!scaled.contains(control->objectName())) {
                continue;
            }
            const QRect was = scaled.value(control->objectName());
            QCOMPARE(control->pos(), was.topLeft());
            QCOMPARE(control->height(), was.height());
            const QString what = QStringLiteral("%1 %2 wide, was %3")
                                     .arg(control->objectName())
                                     .arg(control->width())
                                     .arg(was.width());
            QVERIFY2(CaptionShowsWhole(control), qPrintable(what));
            // Only these three kinds may grow. Any other control must keep its width to the pixel.
            const bool captioned = qobject_cast<const QLabel*>(control) != nullptr ||
                                   qobject_cast<const QCheckBox*>(control) != nullptr ||
                                   qobject_cast<const QRadioButton*>(control) != nullptr;
            QVERIFY2(captioned ? control->width() >= was.width() : control->width() == was.width(),
                     qPrintable(what));
        }
    }

    // A caption longer than its control's width widens it just enough; one
    // that fits, and controls of other kinds, stay as designed.
    void fittingGrowsOnlyCutCaptions_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("grows");
        const QString longCaption = QStringLiteral("Pokročilé řešení úlohy o čtyřech stranách");
        QTest::newRow("label_cut") << "Label5" << longCaption << true;
        QTest::newRow("check_box_cut") << "CheckBox2" << longCaption << true;
        QTest::newRow("radio_button_cut") << "RadioButton3" << longCaption << true;
        QTest::newRow("label_fits") << "Label5"
                                    << "O" << false;
        QTest::newRow("check_box_fits") << "CheckBox1"
                                        << "x" << false;
        QTest::newRow("push_button_never") << "Button1" << longCaption << false;
    }
    void fittingGrowsOnlyCutCaptions() {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(bool, grows);
        TForm1 window;
        QWidget* widget = window.findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(caption);
        } else {
            // The cast is unchecked, so a new row may name only a label or a kind of
            // QAbstractButton.
            static_cast<QAbstractButton*>(widget)->setText(caption);
        }
        // Taken after the caption is set, so any difference found below comes from FitCaptions.
        const QRect was = widget->geometry();
        FitCaptions(&window);
        QCOMPARE(widget->pos(), was.topLeft());
        QCOMPARE(widget->height(), was.height());
        if (grows) {
            // Proves that the caption really was cut at the old width; without this a short
            // caption would make the row meaningless.
            QVERIFY(!CaptionShowsWhole(widget, was.width()));
            QVERIFY(widget->width() > was.width());
            QVERIFY(CaptionShowsWhole(widget));
        } else {
            QCOMPARE(widget->width(), was.width());
        }
    }

    void startUpScalesForTheScreen() {
        // Replaces the program that init started, and must come before CreateForm, so that the
        // form is created for the 120 dpi screen.
        program_.Restart(QList<TestScreen>{{QRect(0, 0, 1920, 1080), 120}});
        QCOMPARE(program_.Application().ScreenDotsPerInch(), 120);
        program_.Application().CreateForm();
        QCOMPARE(Form1->font().pixelSize(), 14);
        const int designHeight = TextHeight(kDesignPixelSize);
        const int newHeight = TextHeight(14);
        // With equal heights Scaled would return its input, and the check of Memo1 would pass even
        // if nothing had been scaled.
        QVERIFY(newHeight != designHeight);
        // The panel's edges, 296 and 784 across, 8 and 514 down in the design.
        const auto scaled = [&](int value) { return Scaled(value, newHeight, designHeight); };
        QCOMPARE(Form1->Memo1->geometry(),
                 QRect(scaled(296), scaled(8), scaled(784) - scaled(296), scaled(514) - scaled(8)));
        QCOMPARE(Form1->Edit1->height(), 21);
        // Start-up sets the outer size afterwards, in pixels, unscaled.
        QCOMPARE(Form1->OuterSize(), QSize(800, 600));
        QCOMPARE(Form1->windowTitle(),
                 QStringLiteral("Výpočet obvodu a obsahu geometrických obrazců"));
    }

  private:
    ProgramUnderTest program_;
};

GEOMETRIE_APP_TEST_MAIN(LayoutScalingTest)
#include "app_layout_scaling_test.moc"
