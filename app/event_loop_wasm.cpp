// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/event_loop.h"

#include <emscripten.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <algorithm>

namespace {

// A window of its own: not a hint or menu, not a box that belongs to
// another window.
bool IsPrimaryWindow(const QWidget* widget) {
    return widget->isWindow() && widget->parentWidget() == nullptr &&
           widget->windowType() != Qt::ToolTip && widget->windowType() != Qt::Popup;
}

// Tells when a window hides and no primary window is left visible.
class LastWindowWatch : public QObject {
  public:
    LastWindowWatch(QObject* context, std::function<void()> closed)
        : QObject(context), closed_(std::move(closed)) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (event->type() == QEvent::Hide && widget != nullptr && IsPrimaryWindow(widget)) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            if (std::none_of(windows.begin(), windows.end(), [](const QWidget* window) {
                    return window->isVisible() && IsPrimaryWindow(window);
                })) {
                // After the hide has finished.
                QMetaObject::invokeMethod(this, closed_, Qt::QueuedConnection);
            }
        }
        return false;
    }

  private:
    std::function<void()> closed_;
};

}  // namespace

int RunEventLoop() {
    // A loop of our own rather than Qt's application loop: it suspends main
    // (the build's asyncify) and leaves its stack as it was, and
    // QCoreApplication::exit ends it as it ends every running loop.
    QEventLoop loop;
    return loop.exec();
}

void WatchLastWindowClosed(QObject* context, std::function<void()> closed) {
    new LastWindowWatch(context, std::move(closed));
}

void EndProgram(int code) {
    // Ends the runtime even where the browser's callbacks keep it alive; the
    // page's exit handler shows that the program has ended.
    emscripten_force_exit(code);
    __builtin_unreachable();
}
