// SPDX-License-Identifier: GPL-3.0-or-later
// Every change of the window's size, maximising, minimising and restoring
// leaves the window painted as a window of that size paints itself whole:
// no control keeps pixels of an earlier size, and no credit character stays
// where the line no longer runs.

#include <QExposeEvent>
#include <QLabel>
#include <QtTest>

#include "window_fixture.h"

using ui_test::DeliverPendingEvents;

class ResizeRepaintTest : public ui_test::WindowTest {
    Q_OBJECT

    void Tick() { Form().Timer1Timer(Form().Timer1); }

    // What the window's surface holds now, after every pending repaint.
    QImage Shown() { return ui_test::ShownSurface(Form()); }

    // The window of the same size painted whole, as when freshly started:
    // rendered apart from its surface, without the credit line.
    QImage PaintedWhole() { return Form().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The text panel and the labels, where the comparison looks.
    QList<QWidget*> Compared() {
        QList<QWidget*> controls{Form().Memo1};
        for (QLabel* label : Form().findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            controls << label;
        }
        return controls;
    }

    // One step of a sequence: "WxH" an outer size, or a window state, as
    // the window system carries them out.
    void Apply(const QString& step) {
        QWindow* const handle = Form().windowHandle();
        if (step == "maximise") {
            Form().showMaximized();
        } else if (step == "minimise") {
            // Minimised, the window is off the screen: the window system
            // takes its surface away.
            Form().showMinimized();
            QExposeEvent gone{QRegion()};
            QCoreApplication::sendEvent(handle, &gone);
        } else if (step == "restore") {
            Form().showNormal();
            QExposeEvent back{QRegion(Form().rect())};
            QCoreApplication::sendEvent(handle, &back);
        } else {
            const QStringList size = step.split('x');
            Form().SetOuterSize(size[0].toInt(), size[1].toInt());
        }
        DeliverPendingEvents();
    }

  private slots:
    void everyChangeOfSizeRepaintsTheWholeWindow_data() {
        QTest::addColumn<QStringList>("steps");
        // 505 high puts the line over the label "Obvod" (y = 455).
        QTest::newRow("shrink_then_grow") << QStringList{"640x480", "1024x700", "800x600"};
        QTest::newRow("grow_then_shrink") << QStringList{"1024x700", "640x480", "800x600"};
        QTest::newRow("line_over_a_label_then_back") << QStringList{"800x505", "800x600"};
        QTest::newRow("again_and_again")
            << QStringList{"640x480", "1024x700", "640x480", "1024x700", "700x520", "800x600"};
        QTest::newRow("maximise_and_restore") << QStringList{"maximise", "restore"};
        QTest::newRow("minimise_and_restore") << QStringList{"minimise", "restore"};
        QTest::newRow("lower_maximise_restore")
            << QStringList{"800x505", "maximise", "restore", "800x600"};
    }
    void everyChangeOfSizeRepaintsTheWholeWindow() {
        QFETCH(QStringList, steps);
        // A caret that blinks would differ between the two pictures.
        QApplication::setCursorFlashTime(0);
        for (int pos = 1; pos <= 32; ++pos) {
            Tick();
        }
        for (const QString& step : steps) {
            Apply(step);
            // The line at this size, over whatever lies there now.
            for (int pos = 1; pos <= 32; ++pos) {
                Tick();
            }
        }
        // The last size's line lies below the panel and the labels.
        const QImage shown = Shown();
        const QImage whole = PaintedWhole();
        QCOMPARE(shown.size(), whole.size());
        for (QWidget* control : Compared()) {
            const QRect area = control->geometry();
            QVERIFY2(shown.copy(area) == whole.copy(area), qPrintable(control->objectName()));
        }
    }

    // After a change of size the line is gone; the next ticks draw at the
    // new place.
    void changeOfSizeClearsTheLine() {
        for (int pos = 1; pos <= 12; ++pos) {
            Tick();
        }
        QVERIFY(!Form().Canvas.DrawnText().isEmpty());
        Apply("900x640");
        QCOMPARE(Form().Canvas.DrawnText(), QString());
        Tick();
        QCOMPARE(Form().Canvas.DrawnBounds().topLeft(), QPoint(450 - 230 + 13 * 13, 590));
    }
};

QTEST_MAIN(ResizeRepaintTest)
#include "ui_resize_repaint_test.moc"
