// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick: a minimal Qt Widgets program that shows one empty window.
// With MINIMAL_WINDOW_TEXT set it shows that line of text in the window, the
// least a program pays to draw any text (Qt reads the system's whole font
// list at the first text it lays out). With MINIMAL_WINDOW_TICK set a 100 ms
// timer repaints one character cell, the least a ticker costs.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "paint_watch.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    new PaintWatch({QString()});
    QWidget window;
    window.resize(800, 600);
    const QString text = qEnvironmentVariable("MINIMAL_WINDOW_TEXT");
    if (!text.isEmpty()) {
        (new QLabel(text, &window))->move(8, 8);
    }
    QTimer tick;
    if (qEnvironmentVariableIsSet("MINIMAL_WINDOW_TICK")) {
        QObject::connect(&tick, &QTimer::timeout, &window,
                         [&window] { window.update(183, 550, 7, 13); });
        tick.start(100);
    }
    window.show();
    return QApplication::exec();
}
