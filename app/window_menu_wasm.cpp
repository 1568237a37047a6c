// SPDX-License-Identifier: GPL-3.0-or-later
// The page's frames are drawn by Qt's wasm platform, which has no window
// menu: the frame's icon reaches the window as a press outside its client
// area, and Alt+Space as a key. Both open the menu the desktop's frame has,
// with its entries: Obnovit, Přesunout, Velikost, Minimalizovat,
// Maximalizovat, Zavřít. Přesunout and Velikost move or size the window with
// the arrow keys until Enter (or a click) keeps it and Esc puts it back.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "app/window_menu.h"

namespace {

// How far one arrow key moves or sizes the window.
constexpr int kStep = 8;

// The frame around `window` on the screen: its icon is the square at the
// left end of the title bar, which fills the top margin but for a border as
// wide as the side ones above and below it.
QRect FrameIcon(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const int border = client.left() - frame.left();
    const int titleHeight = client.top() - frame.top() - 2 * border;
    if (border < 0 || titleHeight <= 4) {
        return QRect();
    }
    return QRect(frame.left() + border + 2, frame.top() + border + 2, titleHeight - 4,
                 titleHeight - 4);
}

// Moves or sizes a window with the keyboard, as the menu's Přesunout and
// Velikost do: arrows step, Enter or a click keeps, Esc puts it back.
class KeyboardPlacement : public QObject {
  public:
    enum class Mode { Move, Size };

    KeyboardPlacement(QWidget* window, Mode mode)
        : QObject(window), window_(window), mode_(mode), original_(window->geometry()) {
        qApp->installEventFilter(this);
        window->setCursor(mode == Mode::Move ? Qt::SizeAllCursor : Qt::SizeFDiagCursor);
    }
    ~KeyboardPlacement() override {
        if (window_ != nullptr) {
            window_->unsetCursor();
        }
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::NonClientAreaMouseButtonPress) {
            deleteLater();
            return false;
        }
        if (event->type() != QEvent::KeyPress || window_ == nullptr) {
            return false;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        QPoint step;
        switch (key->key()) {
            case Qt::Key_Left:
                step = QPoint(-kStep, 0);
                break;
            case Qt::Key_Right:
                step = QPoint(kStep, 0);
                break;
            case Qt::Key_Up:
                step = QPoint(0, -kStep);
                break;
            case Qt::Key_Down:
                step = QPoint(0, kStep);
                break;
            case Qt::Key_Escape:
                window_->setGeometry(original_);
                deleteLater();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                deleteLater();
                return true;
            default:
                return true;
        }
        if (mode_ == Mode::Move) {
            window_->move(window_->pos() + step);
        } else {
            window_->resize((window_->size() + QSize(step.x(), step.y()))
                                .expandedTo(window_->minimumSizeHint().expandedTo(QSize(1, 1))));
        }
        return true;
    }

  private:
    QPointer<QWidget> window_;
    Mode mode_;
    QRect original_;
};

// The menu for `window`, below its frame's icon; each entry as the
// window's flags and state allow.
void OpenWindowMenu(QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowStates state = window->windowState();
    const bool normal = !(state & (Qt::WindowMinimized | Qt::WindowMaximized));
    const bool sizeable = window->minimumSize() != window->maximumSize();
    auto* const menu = new QMenu(window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> target(window);
    const auto add = [menu, target](const QString& text, bool enabled, auto act) {
        QAction* const action = menu->addAction(text);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, [target, act] {
            if (target != nullptr) {
                act(target.data());
            }
        });
        return action;
    };
    add(QStringLiteral("&Obnovit"), !normal, [](QWidget* w) { w->showNormal(); });
    add(QStringLiteral("&Přesunout"), normal,
        [](QWidget* w) { new KeyboardPlacement(w, KeyboardPlacement::Mode::Move); });
    add(QStringLiteral("&Velikost"), normal && sizeable,
        [](QWidget* w) { new KeyboardPlacement(w, KeyboardPlacement::Mode::Size); });
    add(QStringLiteral("Mi&nimalizovat"),
        (flags & Qt::WindowMinimizeButtonHint) && !(state & Qt::WindowMinimized),
        [](QWidget* w) { w->showMinimized(); });
    add(QStringLiteral("Ma&ximalizovat"),
        (flags & Qt::WindowMaximizeButtonHint) && !(state & Qt::WindowMaximized),
        [](QWidget* w) { w->showMaximized(); });
    menu->addSeparator();
    QAction* const close =
        add(QStringLiteral("&Zavřít\tAlt+F4"), true, [](QWidget* w) { w->close(); });
    QFont bold = close->font();
    bold.setBold(true);
    close->setFont(bold);
    menu->setDefaultAction(close);
    const QRect icon = FrameIcon(*window);
    menu->popup(icon.isValid() ? icon.bottomLeft() + QPoint(0, 1) : window->mapToGlobal(QPoint()));
}

class WindowMenus : public QObject {
  public:
    explicit WindowMenus(QObject* context) : QObject(context) { qApp->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* const widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) {
            return false;
        }
        if (event->type() == QEvent::NonClientAreaMouseButtonPress && widget->isWindow()) {
            const auto* press = static_cast<const QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton && HasMenu(*widget) &&
                FrameIcon(*widget).contains(press->globalPosition().toPoint())) {
                OpenWindowMenu(widget);
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            QWidget* const window = widget->window();
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::AltModifier &&
                window == QApplication::activeWindow() && HasMenu(*window)) {
                OpenWindowMenu(window);
                return true;
            }
        }
        return false;
    }

  private:
    static bool HasMenu(const QWidget& window) {
        const Qt::WindowType type = window.windowType();
        return (type == Qt::Window || type == Qt::Dialog) &&
               window.windowFlags().testFlag(Qt::WindowSystemMenuHint);
    }
};

}  // namespace

void InstallWindowMenus(QObject* context) {
    new WindowMenus(context);
}
