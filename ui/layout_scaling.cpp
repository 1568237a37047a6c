// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout_scaling.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>
#include <cstdlib>

// Rescales a window in place: the font first, then the window's size and its direct child widgets
// by the ratio of measured text heights. It works from the current font and geometry, so repeated
// calls add up.
int ScaleRounded(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Integer division drops the fraction, so half the divisor is added away from zero first: 7 *
    // 120 / 96 gives 888 / 96 = 9, and -7 gives -9.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

void ScaleLayout(QWidget* window, int dotsPerInch) {
    if (dotsPerInch == kDesignDotsPerInch) {
        return;
    }
    QFont font = window->font();
    // The design's text height, measured here as the new one will be: this
    // platform's fonts need not measure 13 where the design's did.
    const int designTextHeight = QFontMetrics(font).height();
    // Needs a font sized in pixels; pixelSize() is -1 for one sized in points.
    font.setPixelSize(ScaleRounded(font.pixelSize(), dotsPerInch, kDesignDotsPerInch));
    window->setFont(font);
    const int textHeight = QFontMetrics(font).height();
    if (textHeight == designTextHeight) {
        return;
    }
    const auto scale = [textHeight, designTextHeight](int value) {
        return ScaleRounded(value, textHeight, designTextHeight);
    };
    for (QObject* child : window->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || control->isWindow()) {
            continue;
        }
        const QRect r = control->geometry();
        const int left = scale(r.left()), top = scale(r.top());
        // Scaling both edges keeps touching controls touching: at 16 / 13, left 10 and width 15
        // become 12 and 31 - 12 = 19, and a neighbour at 25 starts at 31.
        const int width = scale(r.left() + r.width()) - left;
        const int height = qobject_cast<QLineEdit*>(control) != nullptr
                               ? r.height()
                               : scale(r.top() + r.height()) - top;
        control->setGeometry(left, top, width, height);
    }
    window->resize(scale(window->width()), scale(window->height()));
}
