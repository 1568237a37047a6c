// SPDX-License-Identifier: GPL-3.0-or-later
// The credit line: its generator, its positions and colours, what a tick
// repaints, and what the window's own repaint does to it.
//
// Pictures are read back from the platform's copy of the window (what the
// user sees), after the repaints the ticks asked for have been delivered.

#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QtTest>
#include <cstdint>
#include <functional>
#include <vector>

#include "window_fixture.h"

using ui_test::Click;
using ui_test::DeliverPendingEvents;
using ui_test::Window;

namespace {

// The ticker's face at the window font's height, chosen here on its own.
QFont TickerFace() {
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(11);
    return font;
}

QRect CellAt(QPoint topLeft, const QString& text) {
    const QFontMetrics metrics(TickerFace());
    return QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height()));
}
QRect CellAt(QPoint topLeft, QChar c) {
    return CellAt(topLeft, QString(c));
}

// Draws text the way the canvas must: its cell filled with the ground, the
// glyphs on it.
void PaintText(QImage& image, QPoint topLeft, const QString& text, QColor ink, QColor ground) {
    QPainter painter(&image);
    const QRect cell = CellAt(topLeft, text);
    painter.fillRect(cell, ground);
    painter.setFont(TickerFace());
    painter.setPen(ink);
    painter.drawText(QPoint(cell.left(), cell.top() + QFontMetrics(TickerFace()).ascent()), text);
}
void PaintCell(QImage& image, QPoint topLeft, QChar c, QColor ink, QColor ground) {
    PaintText(image, topLeft, QString(c), ink, ground);
}

// Whether two pictures agree at every pixel of `region`.
bool SameIn(const QImage& a, const QImage& b, const QRegion& region) {
    for (const QRect& r : region) {
        if (a.copy(r) != b.copy(r)) {
            return false;
        }
    }
    return true;
}

QChar CreditChar(int pos) {
    return QChar(CreditText[std::size_t(pos - 1)]);
}

// Paint events of the window and every widget in it, with their regions in
// the window's coordinates.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget* window) : window_(window) {
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }
    struct Entry {
        QWidget* widget;
        QRegion region;
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            entries_.push_back({widget, static_cast<QPaintEvent*>(event)->region().translated(
                                            widget->mapTo(window_, QPoint(0, 0)))});
        }
        return false;
    }

  private:
    QWidget* window_;
    std::vector<Entry> entries_;
};

}  // namespace

// Calls back whenever a timer event reaches the object, before the object
// itself sees it.
class TimerEventLog : public QObject {
  public:
    TimerEventLog(QObject* watched, std::function<void()> seen) : seen_(std::move(seen)) {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            seen_();
        }
        return false;
    }

  private:
    std::function<void()> seen_;
};

class CreditTickerTest : public ui_test::WindowTest {
    Q_OBJECT

    QColor Ground() { return Form().palette().color(QPalette::Window); }
    QColor Ink() { return Form().palette().color(QPalette::WindowText); }
    void Tick() { Form().Timer1Timer(Form().Timer1); }

    // What the window shows now, after every pending repaint.
    QImage Shown() { return ui_test::ShownSurface(Form()); }

    // The strip of the client area where the line lies at the start-up size.
    static QRect LineStrip() {
        return QRect(QPoint(150, 550), QSize(500, QFontMetrics(TickerFace()).height()));
    }

    // The strip as it must look: the ground, with the characters 1 .. last
    // in `inks[pos - 1]` at their places, then those of a second pass drawn
    // over them in `over`. The order shows where a glyph reaches into its
    // neighbour's cell, as some font rasterisers draw them.
    QImage ExpectedStrip(const std::vector<QColor>& inks, const std::vector<QColor>& over = {}) {
        QImage image(Form().size(), QImage::Format_RGB32);
        image.fill(Ground());
        for (const std::vector<QColor>* pass : {&inks, &over}) {
            for (int pos = 1; pos <= int(pass->size()); ++pos) {
                if ((*pass)[std::size_t(pos - 1)].isValid()) {
                    PaintCell(image, QPoint(183 + 13 * (pos - 1), 550), CreditChar(pos),
                              (*pass)[std::size_t(pos - 1)], Ground());
                }
            }
        }
        return image.copy(LineStrip());
    }

    // The controls that are windows of their own, which drawing on the
    // window never reaches.
    QRegion WindowedControls() {
        QRegion region;
        for (const char* name :
             {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "RadioGroup1",
              "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "Button1", "Button2",
              "CheckBox1", "CheckBox2", "Memo1"}) {
            region += Form().findChild<QWidget*>(name)->geometry();
        }
        return region;
    }

    void SetOuterSize(int width, int height) {
        Form().SetOuterSize(width, height);
        DeliverPendingEvents();
        QCOMPARE(Form().OuterSize(), QSize(width, height));
    }

  private slots:
    // Eight calls from a seed: the numbers they give and the seed they leave.
    // The generator: seed := seed * 134775813 + 1 (mod 2^32), the number is
    // the upper half of the 64-bit product seed * n. The values were worked
    // out from that rule apart from the program, never with its code.
    void randomBelowGivesTheKnownSequence_data() {
        QTest::addColumn<std::uint32_t>("seed");
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<std::uint32_t>("seedAfter");
        // Seeds 1, 0x08088406, 0xDC6DAC1F, ...: for 256 the top byte.
        QTest::newRow("seed_0_top_byte")
            << 0u << 256 << QList<int>{0, 8, 220, 51, 69, 171, 81, 41} << 0x296B6D78u;
        // The first step wraps: 0xFFFFFFFF * 134775813 + 1 = 0xF7F77BFC mod 2^32.
        QTest::newRow("seed_wraps_modulo_2_32")
            << 0xFFFFFFFFu << 256 << QList<int>{247, 51, 132, 33, 223, 6, 121, 243} << 0xF38BD797u;
        QTest::newRow("n_1_always_0")
            << 12345u << 1 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << 0x144DFC91u;
        // Not a power of two: the product's upper half, not the seed's top bits.
        QTest::newRow("n_1000") << 0x9E3779B9u << 1000
                                << QList<int>{279, 376, 561, 30, 577, 935, 267, 840} << 0xD72D1611u;
        // The product needs all 64 bits: seed 0x80000001 gives 2^30 - 1.
        QTest::newRow("n_largest_int") << 0x80000000u << 0x7FFFFFFF
                                       << QList<int>{1073741823, 1141129730, 775345679,  1508781133,
                                                     1659835781, 368625056,  1758126116, 1421194939}
                                       << 0xA96B6D78u;
    }
    void randomBelowGivesTheKnownSequence() {
        QFETCH(std::uint32_t, seed);
        QFETCH(int, n);
        QFETCH(QList<int>, values);
        QFETCH(std::uint32_t, seedAfter);
        RandomSeed = seed;
        QList<int> got;
        for (qsizetype call = 0; call < values.size(); ++call) {
            got << RandomBelow(n);
        }
        QCOMPARE(got, values);
        QCOMPARE(RandomSeed, seedAfter);
    }

    void timerTicksEvery100msFromConstructionAndAdvancesOnePosition() {
        window_.reset();
        TForm1 form;
        QVERIFY(form.Timer1->isActive());
        QCOMPARE(form.Timer1->interval(), 100);
        form.Timer1Timer(form.Timer1);
        QCOMPARE(CreditPos, 1);
        QTRY_VERIFY_WITH_TIMEOUT(CreditPos >= 2, 2000);
    }

    // Ticks never come closer than 100 ms, not even after one was held up
    // by a busy moment of the program (the next is not brought forward to
    // make up for it).
    void ticksAreNeverCloserThan100ms() {
        window_.reset();
        TForm1 form;
        QList<qint64> deliveries;  // nanoseconds since the clock started
        QElapsedTimer clock;
        clock.start();
        TimerEventLog log(form.Timer1, [&] { deliveries << clock.nsecsElapsed(); });
        // From the third tick on, a busy 80 ms starting 50 ms after a tick
        // holds up the one due in between.
        QObject::connect(form.Timer1, &QTimer::timeout, &form, [&] {
            if (deliveries.size() >= 3 && deliveries.size() % 3 == 0) {
                QTimer::singleShot(50, Qt::PreciseTimer, &form, [] { QThread::msleep(80); });
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(deliveries.size() >= 14, 5000);
        for (qsizetype i = 1; i < deliveries.size(); ++i) {
            QVERIFY2(deliveries[i] - deliveries[i - 1] >= 100'000'000,
                     qPrintable(QStringLiteral("ticks %1 and %2 came %3 ms apart")
                                    .arg(i)
                                    .arg(i + 1)
                                    .arg((deliveries[i] - deliveries[i - 1]) / 1e6)));
        }
    }

    void fontBecomesCourierNewAtTheFirstTickAndKeepsItsHeight() {
        const TFont before = Form().Canvas.Font;
        QCOMPARE(before.font.family(), "Tahoma");
        QCOMPARE(before.font.pixelSize(), 11);
        QCOMPARE(before.color, Ink());

        Tick();

        const TFont after = Form().Canvas.Font;
        QCOMPARE(after.font.family(), "Courier New");
        QCOMPARE(after.font.pixelSize(), before.font.pixelSize());
        QCOMPARE(after.font.weight(), before.font.weight());
        QCOMPARE(after.font.italic(), before.font.italic());
        QCOMPARE(after.color, before.color);
    }

    // A change of the window's font makes the ticker font a full copy of it
    // again, colour included; the next tick sets the face only. A change of
    // the application's font leaves the window's font, and the ticker's, alone.
    void windowFontChangeResetsTheTickerFont() {
        CreditPos = 32;
        RandomSeed = 0x4EB05733;  // next seed 0xC8000000: red 200
        Tick();
        QCOMPARE(Form().Canvas.Font.color, QColor(200, 0, 0));
        const QFont applicationFont = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("Liberation Mono"), 20));
        QApplication::setFont(applicationFont);
        QCOMPARE(Form().Canvas.Font.color, QColor(200, 0, 0));
        QCOMPARE(Form().Canvas.Font.font.family(), "Courier New");
        QFont font = Form().font();
        font.setPixelSize(15);
        font.setBold(true);

        Form().setFont(font);

        QCOMPARE(Form().Canvas.Font.font, Form().font());
        QCOMPARE(Form().Canvas.Font.color, Ink());
        Tick();
        QCOMPARE(Form().Canvas.Font.font.family(), "Courier New");
        QCOMPARE(Form().Canvas.Font.font.pixelSize(), 15);
        QVERIFY(Form().Canvas.Font.font.bold());
    }

    // Position 32 keeps the colour and the seed; the wrap to 1 takes one
    // number below 256 for the red, and the rest of the pass keeps it.
    void wrapAfter32TakesANewRedOnce() {
        Form().Canvas.Font.color = QColor(10, 20, 30);
        CreditPos = 31;
        RandomSeed = 0x12345678u;

        Tick();
        QCOMPARE(CreditPos, 32);
        QCOMPARE(RandomSeed, 0x12345678u);
        QCOMPARE(Form().Canvas.Font.color, QColor(10, 20, 30));

        // 0x12345678 -> 0xCB5B9059 (red 0xCB = 203) -> 0x79FFB5BE (red 121).
        Tick();
        QCOMPARE(CreditPos, 1);
        QCOMPARE(RandomSeed, 0xCB5B9059u);
        QCOMPARE(Form().Canvas.Font.color, QColor(203, 0, 0));

        for (int pos = 2; pos <= 32; ++pos) {
            Tick();
            QCOMPARE(CreditPos, pos);
        }
        QCOMPARE(RandomSeed, 0xCB5B9059u);
        QCOMPARE(Form().Canvas.Font.color, QColor(203, 0, 0));

        Tick();
        QCOMPARE(CreditPos, 1);
        QCOMPARE(RandomSeed, 0x79FFB5BEu);
        QCOMPARE(Form().Canvas.Font.color, QColor(121, 0, 0));
    }

    // Where a tick draws follows the outer size at the moment of the tick:
    // x = outer width div 2 - 230 + 13 * pos, y = outer height - 50. The
    // tick changes nothing else of what the window shows.
    void cellLiesWhereTheOuterSizeSays_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("800_first") << QSize(800, 600) << 1 << QPoint(183, 550);
        QTest::newRow("800_second") << QSize(800, 600) << 2 << QPoint(196, 550);
        QTest::newRow("800_16th") << QSize(800, 600) << 16 << QPoint(378, 550);
        QTest::newRow("800_last") << QSize(800, 600) << 32 << QPoint(586, 550);
        QTest::newRow("1024_first") << QSize(1024, 600) << 1 << QPoint(295, 550);
        QTest::newRow("1024_last") << QSize(1024, 600) << 32 << QPoint(698, 550);
        QTest::newRow("801_rounds_half_down_first") << QSize(801, 600) << 1 << QPoint(183, 550);
        QTest::newRow("801_rounds_half_down_last") << QSize(801, 600) << 32 << QPoint(586, 550);
        QTest::newRow("lower_window_moves_line_up") << QSize(800, 500) << 5 << QPoint(235, 450);
    }
    void cellLiesWhereTheOuterSizeSays() {
        QFETCH(QSize, outer);
        QFETCH(int, pos);
        QFETCH(QPoint, topLeft);
        SetOuterSize(outer.width(), outer.height());
        const QImage before = Shown();
        CreditPos = pos - 1;

        Tick();

        QImage expected = before;
        PaintCell(expected, topLeft, CreditChar(pos), Ink(), Ground());
        QVERIFY(Shown() == expected);
    }

    // A tick draws its cell onto the window's surface and has nothing
    // repainted: no paint event reaches the window or any control.
    void tickRepaintsNothing() {
        for (int pos = 1; pos <= 3; ++pos) {
            Tick();
        }
        DeliverPendingEvents();
        PaintLog log(&Form());

        Tick();
        DeliverPendingEvents();

        QStringList painted;
        for (const PaintLog::Entry& entry : log.Entries()) {
            painted << entry.widget->objectName();
        }
        QVERIFY2(painted.isEmpty(), qPrintable(painted.join(", ")));
        QCOMPARE(CreditPos, 4);
    }

    // Pass one in the window-text colour on the window's ground, pass two
    // in red r (from RandomBelow(256)) over it, one character at a time.
    void linePassesShowTheirColours() {
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip({}));
        for (int pos = 1; pos <= 32; ++pos) {
            Tick();
            DeliverPendingEvents();
        }
        const std::vector<QColor> inks(32, Ink());
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(inks));

        RandomSeed = 0x4EB05733;  // next seed 0xC8000000: red 200
        const QColor red(200, 0, 0);
        std::vector<QColor> reds;
        for (int pos = 1; pos <= 10; ++pos) {
            Tick();
            DeliverPendingEvents();
            reds.push_back(red);
        }
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(inks, reds));
        for (int pos = 11; pos <= 32; ++pos) {
            Tick();
            reds.push_back(red);
        }
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(inks, reds));
    }

    // The window's own repaint never draws the line; the ticks rebuild it
    // from the position after the current one.
    void windowRepaintClearsTheLine_data() {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("update") << false;
        QTest::newRow("repaint") << true;
    }
    void windowRepaintClearsTheLine() {
        QFETCH(bool, atOnce);
        for (int pos = 1; pos <= 20; ++pos) {
            Tick();
        }
        std::vector<QColor> inks(20, Ink());
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(inks));

        if (atOnce) {
            Form().repaint();
        } else {
            Form().update();
        }
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip({}));
        // Later repaints do not bring it back either.
        Form().update();
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip({}));

        Tick();
        Tick();
        std::vector<QColor> rebuilt(22);
        rebuilt[20] = rebuilt[21] = Ink();
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(rebuilt));
    }

    // Ticks while the window is not on the screen advance the position but
    // leave nothing to be seen once it is shown again: showing repaints the
    // whole client area.
    void ticksWhileNotShownLeaveNothingVisible_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("hidden") << false;
        QTest::newRow("minimised") << true;
    }
    void ticksWhileNotShownLeaveNothingVisible() {
        QFETCH(bool, minimised);
        for (int pos = 1; pos <= 3; ++pos) {
            Tick();
        }
        Shown();
        if (minimised) {
            Form().showMinimized();
        } else {
            Form().hide();
        }
        DeliverPendingEvents();
        for (int pos = 4; pos <= 10; ++pos) {
            Tick();
        }
        DeliverPendingEvents();
        QCOMPARE(CreditPos, 10);

        Form().showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip({}));

        Tick();
        std::vector<QColor> inks(11);
        inks[10] = Ink();
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(inks));
    }

    // The window system takes the window off the screen and puts it back
    // (minimising and restoring on a desktop): it comes back repainted whole,
    // not from a copy that still holds the line.
    void windowBackOnTheScreenComesBackWithoutTheLine() {
        for (int pos = 1; pos <= 5; ++pos) {
            Tick();
        }
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(std::vector<QColor>(5, Ink())));

        QExposeEvent gone{QRegion()};
        QCoreApplication::sendEvent(Form().windowHandle(), &gone);
        QExposeEvent back{QRegion(Form().rect())};
        QCoreApplication::sendEvent(Form().windowHandle(), &back);

        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip({}));
        QCOMPARE(CreditPos, 5);
    }

    // A change of size repaints the whole window: the line drawn at the old
    // size is gone, and the next ticks draw at the new place.
    void growingTheWindowClearsTheLineAndMovesTheNextCharacters() {
        for (int pos = 1; pos <= 12; ++pos) {
            Tick();
        }
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(std::vector<QColor>(12, Ink())));

        SetOuterSize(900, 640);
        Tick();

        const QImage shown = Shown();
        QVERIFY(shown.copy(LineStrip()) == ExpectedStrip({}));
        QImage expected(Form().size(), QImage::Format_RGB32);
        const QPoint place(450 - 230 + 13 * 13, 590);
        PaintCell(expected, place, CreditChar(13), Ink(), Ground());
        const QRect cell = CellAt(place, CreditChar(13));
        QVERIFY(shown.copy(cell) == expected.copy(cell));
    }

    // A repaint of part of the window, asked for by the program or by the
    // window system when another window uncovers it, clears only the
    // characters there.
    void partialRepaintClearsOnlyItsArea_data() {
        QTest::addColumn<bool>("uncovered");
        QTest::newRow("update") << false;
        QTest::newRow("uncovered") << true;
    }
    void partialRepaintClearsOnlyItsArea() {
        QFETCH(bool, uncovered);
        for (int pos = 1; pos <= 12; ++pos) {
            Tick();
        }
        Shown();
        // Characters 5 to 7 lie at x = 235, 248 and 261, character 8 at 274.
        const QRect area(230, 540, 42, 40);
        if (uncovered) {
            QExposeEvent exposed{QRegion(area)};
            QCoreApplication::sendEvent(Form().windowHandle(), &exposed);
        } else {
            Form().update(area);
        }
        std::vector<QColor> inks(12, Ink());
        inks[4] = inks[5] = inks[6] = QColor();
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(inks));
    }

    // Shrinking and growing again leaves none of the line, neither what
    // the smaller window cut off nor what it kept.
    void shrinkingAndGrowingAgainClearsTheLine_data() {
        QTest::addColumn<QSize>("smaller");
        QTest::newRow("narrower") << QSize(400, 600);
        QTest::newRow("lower") << QSize(800, 560);
    }
    void shrinkingAndGrowingAgainClearsTheLine() {
        QFETCH(QSize, smaller);
        for (int pos = 1; pos <= 32; ++pos) {
            Tick();
        }
        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip(std::vector<QColor>(32, Ink())));

        SetOuterSize(smaller.width(), smaller.height());
        SetOuterSize(800, 600);

        QVERIFY(Shown().copy(LineStrip()) == ExpectedStrip({}));
    }

    // Text drawn across a control that is a window of its own leaves the
    // control as it was and lands on the window beside it; labels and the
    // picture box lie on the window's surface and are drawn over.
    void drawingIsCutOutOfControlsThatAreWindows_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<bool>("drawnOver");
        // clang-format off
        QTest::newRow("input_field")  << "Edit1"        << QPoint(110, 316) << false;
        QTest::newRow("output_field") << "Edit8"        << QPoint(140, 524) << false;
        QTest::newRow("push_button")  << "Button1"      << QPoint(282, 526) << false;
        QTest::newRow("check_box")    << "CheckBox1"    << QPoint(375, 530) << false;
        QTest::newRow("radio_button") << "RadioButton1" << QPoint(150, 340) << false;
        QTest::newRow("group_frame")  << "RadioGroup1"  << QPoint(140, 420) << false;
        QTest::newRow("text_panel")   << "Memo1"        << QPoint(270, 300) << false;
        QTest::newRow("label")        << "Label6"       << QPoint(150, 501) << true;
        QTest::newRow("picture_box")  << "Image1"       << QPoint(250, 100) << true;
        // clang-format on
    }
    void drawingIsCutOutOfControlsThatAreWindows() {
        QFETCH(QString, control);
        QFETCH(QPoint, topLeft);
        QFETCH(bool, drawnOver);
        const QString text = QStringLiteral("WWWWWW");
        const QRect cell = CellAt(topLeft, text);
        auto* widget = Form().findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QVERIFY(cell.intersects(widget->geometry()));
        const QRegion windows = WindowedControls() & cell;
        const QRegion own = QRegion(cell) - windows;
        QCOMPARE(windows.intersects(widget->geometry()), !drawnOver);
        QVERIFY(!own.isEmpty());
        const QImage before = Shown();
        Form().Canvas.Font = TFont{TickerFace(), Ink()};

        Form().Canvas.TextOut(topLeft.x(), topLeft.y(), text);

        const QImage after = Shown();
        QImage expected = before;
        PaintText(expected, topLeft, text, Ink(), Ground());
        QVERIFY2(SameIn(after, before, windows), "a control was drawn on");
        QVERIFY2(SameIn(after, expected, own), "the window's own surface shows no text");
        if (drawnOver) {
            QVERIFY2(!SameIn(after, before, own & widget->geometry()),
                     "the control drawn over shows no text");
        }
        QVERIFY2(!SameIn(after, before, own), "the text left no ink");
    }

    // A lower window moves the line up across the bottom row of controls:
    // a whole pass leaves every one of them as it was, and the line shows
    // between them (at 580 it runs through "Zobrazit fragmenty programu").
    void lineNeverShowsOnAControl() {
        SetOuterSize(800, 580);
        const QImage before = Shown();
        for (int pos = 1; pos <= 32; ++pos) {
            Tick();
        }

        const QImage after = Shown();
        QImage expected = before;
        for (int pos = 1; pos <= 32; ++pos) {
            PaintCell(expected, QPoint(183 + 13 * (pos - 1), 530), CreditChar(pos), Ink(),
                      Ground());
        }
        const QRect line(183, 530, 13 * 32, CellAt(QPoint(), QChar('G')).height());
        QVERIFY(line.intersects(Form().CheckBox1->geometry()));
        QVERIFY2(SameIn(after, before, WindowedControls()), "a control was drawn on");
        QVERIFY(SameIn(after, expected, QRegion(line) - WindowedControls()));
    }

    // Nothing but the timer moves the ticker.
    void handlersLeaveTickerAlone() {
        Tick();
        CreditPos = 7;
        Form().Canvas.Font.color = QColor(123, 0, 0);
        const TFont font = Form().Canvas.Font;
        const std::uint32_t seed = RandomSeed = 0xCAFEu;

        Click(Form().RadioButton4);
        Click(Form().Button1);
        Click(Form().CheckBox2);
        Click(Form().RadioButton2);
        Click(Form().CheckBox1);
        Click(Form().Button2);
        Form().Edit1->setText("x");
        Click(Form().Button1);
        DeliverPendingEvents();

        QCOMPARE(window_->Errors().Messages(),
                 QStringList{"'x' is not a valid floating point value"});
        QCOMPARE(CreditPos, 7);
        QCOMPARE(RandomSeed, seed);
        QCOMPARE(Form().Canvas.Font.font, font.font);
        QCOMPARE(Form().Canvas.Font.color, font.color);
    }
};

QTEST_MAIN(CreditTickerTest)
#include "ui_credit_ticker_test.moc"
