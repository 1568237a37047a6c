#include "ui/picture_box.h"

#include <QAccessibleWidget>
#include <QPainter>

#include "ui/guard.h"

namespace {

// Screen readers announce the picture box as a picture; its name and its
// description (the hint) come from the widget as for any control.
QAccessibleInterface* PictureBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TImage") && object != nullptr && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(PictureBoxAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    Picture.SetOnChange([this] { update(); });
}

void TImage::paintEvent(QPaintEvent*) {
    GuardedPaint(this, [this] {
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
    });
}
