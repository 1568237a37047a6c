// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_box.h"

#include <QPainter>

#include "ui/guard.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {
    Picture.SetOnChange([this] { update(); });
}

void TImage::paintEvent(QPaintEvent*) {
    Guarded(
        this,
        [this] {
            QPainter painter(this);
            painter.setClipRect(rect());
            try {
                Picture.Draw(painter, QPoint(0, 0));
            } catch (...) {
                // The first draw decodes; what it decoded before failing is kept
                // and shows at the next repaint.
                update();
                throw;
            }
        },
        ReportTime::AfterPaint);
}
