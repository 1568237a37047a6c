// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/touch_scrolling.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QInputDevice>
#include <QMouseEvent>
#include <QScroller>

namespace {

bool HasTouchScreen() {
    const auto devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(), [](const QInputDevice* device) {
        return device->type() == QInputDevice::DeviceType::TouchScreen;
    });
}

// Qt makes mouse events of a touch that no widget takes; their drag would
// select text while the scroller moves it.
class TouchDragFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const auto* const mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() != Qt::NoButton && mouse->device() != nullptr &&
                mouse->device()->type() == QInputDevice::DeviceType::TouchScreen) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ScrollByTouch(QAbstractScrollArea* area) {
    // Only with a touch screen: Qt never frees the gesture's recognizer if no
    // touch ever reached it.
    if (!HasTouchScreen()) {
        return;
    }
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    area->viewport()->installEventFilter(new TouchDragFilter(area));
}
