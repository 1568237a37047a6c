// SPDX-License-Identifier: GPL-3.0-or-later
// The page's scale and size change while the program runs: the browser's
// zoom and a pinch change the device-pixel ratio, the page's fit (page.js)
// changes Qt's scale of the screen, and a turned device or a resized browser
// window changes the page's size. Qt keeps each window's image at its old
// scale until something paints it, and then paints only what changed onto a
// blank image: a window whose scale changed is painted whole here.
#include <emscripten.h>
#include <emscripten/bind.h>

#include <QtGui/private/qhighdpiscaling_p.h>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "app/screen_changes.h"
#include "app/window_placement.h"

namespace {

// The scale each window was last painted at.
constexpr char kPaintedScale[] = "geometriePaintedScale";

class ScreenWatch : public QObject {
  public:
    ScreenWatch(QObject* context, QWidget* mainWindow) : QObject(context), mainWindow_(mainWindow) {
        // Changes come in bursts (a resize, then the page's new fit): one
        // look after each burst.
        settle_.setSingleShot(true);
        settle_.setInterval(0);
        connect(&settle_, &QTimer::timeout, this, &ScreenWatch::Refit);
        if (QScreen* const screen = QGuiApplication::primaryScreen()) {
            connect(screen, &QScreen::geometryChanged, this, &ScreenWatch::Changed);
            connect(screen, &QScreen::logicalDotsPerInchChanged, this, &ScreenWatch::Changed);
        }
        Remember();
    }

    void Changed() { settle_.start(); }

  private:
    void Remember() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() != nullptr) {
                window->setProperty(kPaintedScale, window->windowHandle()->devicePixelRatio());
            }
        }
    }

    void Refit() {
        bool mainScaleChanged = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const QWindow* const handle = window->windowHandle();
            if (handle == nullptr || !window->isVisible()) {
                continue;
            }
            const qreal scale = handle->devicePixelRatio();
            if (window->property(kPaintedScale).toReal() != scale) {
                window->setProperty(kPaintedScale, scale);
                // Every widget, not only the window: a scroll area's
                // viewport keeps its old pixels through a window's update.
                window->update();
                for (QWidget* child : window->findChildren<QWidget*>()) {
                    child->update();
                }
                mainScaleChanged = mainScaleChanged || window == mainWindow_;
            }
        }
        QScreen* const screen = QGuiApplication::primaryScreen();
        if (mainWindow_ == nullptr || screen == nullptr || !mainWindow_->isVisible() ||
            mainWindow_->windowState() != Qt::WindowNoState) {
            return;
        }
        const QRect page = screen->geometry();
        if (mainScaleChanged || !page.contains(mainWindow_->frameGeometry())) {
            mainWindow_->move(CentredPosition(page, mainWindow_->frameGeometry().size()));
        }
    }

    QPointer<QWidget> mainWindow_;
    QTimer settle_;
};

std::vector<QPointer<ScreenWatch>>& Watches() {
    static std::vector<QPointer<ScreenWatch>> watches;
    return watches;
}

// The browser's resize of the window or of its visual viewport (a pinch,
// the browser's zoom): after Qt's own listeners, which size the screen.
void OnPageResized() {
    for (const QPointer<ScreenWatch>& watch : Watches()) {
        if (watch != nullptr) {
            watch->Changed();
        }
    }
}

// The page's new fit: Qt's scale of its screen. Each window keeps its size
// and place in its own pixels; a maximised one is maximised again at the
// new scale and keeps the size it comes back to.
void SetScreenScale(double scale) {
    QScreen* const screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || !(scale > 0)) {
        return;
    }
    struct Kept {
        QPointer<QWidget> window;
        QRect geometry;
        bool maximized;
    };
    std::vector<Kept> kept;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowHandle() != nullptr && window->isVisible()) {
            const bool maximized = window->isMaximized();
            kept.push_back(
                {window, maximized ? window->normalGeometry() : window->geometry(), maximized});
        }
    }
    QHighDpiScaling::setScreenFactor(screen, scale);
    // The canvas's pixels follow the device-pixel ratio Qt reads, which
    // depends on the scale where the device has few pixels.
    // clang-format off
    EM_ASM({ Module.qtResizeAllScreens(null); });
    // clang-format on
    for (const Kept& window : kept) {
        if (window.window == nullptr) {
            continue;
        }
        if (window.maximized) {
            window.window->showNormal();
            window.window->windowHandle()->setGeometry(window.geometry);
            window.window->showMaximized();
        } else {
            window.window->windowHandle()->setGeometry(window.geometry);
        }
    }
    OnPageResized();
}

}  // namespace

EMSCRIPTEN_BINDINGS(geometrie_screen_changes) {
    emscripten::function("geometrieScreenChanged", &OnPageResized);
    emscripten::function("geometrieSetScreenScale", &SetScreenScale);
}

// clang-format off
// The scale page.js chose before the program started; 0 where it chose none.
EM_JS(double, InitialScreenScale, (), {
    return typeof Module.geometrieScreenScale === "number" ? Module.geometrieScreenScale : 0;
});
// clang-format on

void PrepareScreenScale() {
    const double scale = InitialScreenScale();
    if (scale > 0) {
        // Qt applies it to its first screen as it makes it.
        qputenv("QT_SCREEN_SCALE_FACTORS", QByteArray::number(scale, 'g', 6));
    }
}

void WatchScreenChanges(QObject* context, QWidget* mainWindow) {
    if (Watches().empty()) {
        // clang-format off
        EM_ASM({
            const changed = function() { Module.geometrieScreenChanged(); };
            window.addEventListener("resize", changed);
            if (window.visualViewport) {
                window.visualViewport.addEventListener("resize", changed);
            }
        });
        // clang-format on
    }
    Watches().push_back(new ScreenWatch(context, mainWindow));
}
