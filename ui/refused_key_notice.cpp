// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/refused_key_notice.h"

#include <QAccessible>
#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QWindow>
#include <algorithm>

#include "ui/accessible_roles.h"
#include "ui/guard.h"

namespace {

const QString kTitle = QStringLiteral("Nepřijatelný znak");
const QString kText = QStringLiteral(
    "Sem lze psát jen číslice 0 až 9. Desetinné nebo záporné číslo vložte ze schránky (Ctrl+V).");
// Where an on-screen keyboard types, there is no Ctrl key: the field's menu
// opens under a resting finger.
const QString kOnScreenText = QStringLiteral(
    "Sem lze psát jen číslice 0 až 9. Desetinné nebo záporné číslo vložte ze "
    "schránky: podržte prst v poli a zvolte Vložit.");
const QString kShiftLine =
    QStringLiteral("Číslice napíšete se Shiftem nebo na numerické klávesnici.");
// What the keys 1 to 0 type without Shift on the Czech keyboard.
const QString kCzechDigitKeys = QStringLiteral("+ěščřžýáíé");

bool TypedOnACzechDigitKey(const QString& refused) {
    return std::any_of(refused.begin(), refused.end(),
                       [](QChar c) { return kCzechDigitKeys.contains(c); });
}

// The next field the pupil would type into: the next enabled field in the
// focus chain that takes typing.
const QWidget* NextEnabledField(const QWidget* field) {
    for (const QWidget* next = field->nextInFocusChain(); next != nullptr && next != field;
         next = next->nextInFocusChain()) {
        const auto* edit = qobject_cast<const QLineEdit*>(next);
        if (edit != nullptr && edit->isEnabled() && !edit->isReadOnly() && edit->isVisible() &&
            edit->window() == field->window()) {
            return edit;
        }
    }
    return nullptr;
}

// What the notice should leave uncovered, on the screen: the window's push
// buttons and the next field to type into.
QList<QRect> Obstacles(const QWidget* field) {
    QList<QRect> obstacles;
    const auto globalRect = [](const QWidget* control) {
        return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    };
    for (const QPushButton* button : field->window()->findChildren<QPushButton*>()) {
        if (button->isVisible()) {
            obstacles << globalRect(button);
        }
    }
    if (const QWidget* next = NextEnabledField(field)) {
        obstacles << globalRect(next);
    }
    return obstacles;
}

bool IsModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Mode_switch:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Everything in pixels, from the field's font, so the notice grows with it.
struct RefusedKeyNotice::Layout {
    int padding;
    int gap;
    int stemHeight;
    int stemHalfWidth;
    int radius;
    QRect icon;   // in the body, whose top-left corner is (0, 0)
    QRect title;  // beside the icon
    QRect text;   // below both, wrapped
    QSize body;
};

// Transparent for input, as a system balloon: a click on it reaches what
// lies under it (and ends it, see EndsTheNotice).
RefusedKeyNotice::RefusedKeyNotice(QWidget* field)
    : QWidget(field, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowTransparentForInput),
      field_(field) {
    InstallAccessibleRoles();
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Gone once it has been seen: a hidden notice would stay in the screen
    // readers' tree.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFont(field->font());
    setPalette(QToolTip::palette());
    setAccessibleName(kTitle);
    setAccessibleDescription(Text());
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kRefusedKeyNoticeTime);
    connect(&hideTimer_, &QTimer::timeout, this, [this] { Guarded(this, [this] { Dismiss(); }); });
}

RefusedKeyNotice::Layout RefusedKeyNotice::Measure() const {
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int unit = metrics.height();

    Layout layout{};
    layout.padding = std::max(4, unit / 2);
    layout.gap = std::max(3, unit / 3);
    layout.stemHeight = std::max(6, unit * 3 / 4);
    layout.stemHalfWidth = layout.stemHeight * 2 / 3;
    layout.radius = layout.padding;
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    layout.icon = QRect(layout.padding, layout.padding, iconSize, iconSize);

    const QSize titleSize = boldMetrics.size(Qt::TextSingleLine, kTitle);
    const int titleLeft = layout.icon.right() + 1 + layout.gap;
    const int rowHeight = std::max(iconSize, titleSize.height());
    layout.title = QRect(titleLeft, layout.padding + (rowHeight - titleSize.height()) / 2,
                         titleSize.width(), titleSize.height());
    layout.icon.moveTop(layout.padding + (rowHeight - iconSize) / 2);

    // About two lines for the text, never narrower than the title row.
    const int wrapWidth =
        std::max(titleLeft + titleSize.width() - layout.padding, metrics.averageCharWidth() * 48);
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, wrapWidth, 100 * unit), Qt::TextWordWrap, Text());
    layout.text =
        QRect(layout.padding, layout.padding + rowHeight + layout.gap, wrapWidth, wrapped.height());
    layout.body = QSize(layout.padding + wrapWidth + layout.padding,
                        layout.text.bottom() + 1 + layout.padding);
    return layout;
}

QString RefusedKeyNotice::Text() const {
    if (onScreenKeyboard_) {
        return kOnScreenText;
    }
    return shiftLine_ ? kText + u'\n' + kShiftLine : kText;
}

struct RefusedKeyNotice::Placement {
    QRect geometry;
    bool pointsDown;
    int stemX;
};

// Best first: below the field, pointing up at its lower edge, then above it,
// pointing down; on each side first with the stem at the caret, then with
// the body along the field's left edge. The first place on the screen that covers no
// obstacle wins; else the first on the screen; else below, or above where
// the screen has room there.
RefusedKeyNotice::Placement RefusedKeyNotice::Place(const Layout& layout, QSize size) const {
    // The stem points at the caret, where the character would have gone,
    // and stays on the field however narrow it is.
    const int inset = layout.stemHalfWidth;
    const QRect caret = field_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int tipX = std::clamp(caret.center().x(), std::min(inset, field_->width() / 2),
                                std::max(field_->width() / 2, field_->width() - 1 - inset));
    const QPoint lowerEdge = field_->mapToGlobal(QPoint(tipX, field_->height()));
    const QPoint upperEdge = field_->mapToGlobal(QPoint(tipX, 0));
    const int fieldLeft = field_->mapToGlobal(QPoint(0, 0)).x();
    const QScreen* screen = field_->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
    const int stemFromLeft = layout.radius + 2 * layout.stemHalfWidth;
    // Across, the notice keeps within the field's window as well as within
    // the screen: it belongs to the window, and a notice sticking out past
    // the window's edge looks like a stray window. Where both do not hold it
    // whole, its left edge is where the window shows on the screen.
    const QRect frame = field_->window()->frameGeometry();
    const int leftmost = room.isValid() ? std::max(room.left(), frame.left()) : frame.left();
    const int rightmost =
        (room.isValid() ? std::min(room.right(), frame.right()) : frame.right()) + 1 - size.width();

    const auto at = [&](bool pointsDown, int left) {
        left = std::clamp(left, leftmost, std::max(leftmost, rightmost));
        const int top = pointsDown ? upperEdge.y() - size.height() : lowerEdge.y();
        const int stemX = std::clamp(lowerEdge.x() - left, layout.radius + layout.stemHalfWidth,
                                     size.width() - 1 - layout.radius - layout.stemHalfWidth);
        return Placement{QRect(QPoint(left, top), size), pointsDown, stemX};
    };
    const Placement candidates[] = {
        at(false, lowerEdge.x() - stemFromLeft),
        at(false, fieldLeft),
        at(true, lowerEdge.x() - stemFromLeft),
        at(true, fieldLeft),
    };
    const auto onScreen = [&room](const Placement& place) {
        return !room.isValid() || room.contains(place.geometry);
    };
    const QList<QRect> obstacles = Obstacles(field_);
    for (const Placement& place : candidates) {
        if (onScreen(place) &&
            std::none_of(obstacles.begin(), obstacles.end(), [&place](const QRect& obstacle) {
                return obstacle.intersects(place.geometry);
            })) {
            return place;
        }
    }
    for (const Placement& place : candidates) {
        if (onScreen(place)) {
            return place;
        }
    }
    const bool roomAbove = room.isValid() && upperEdge.y() - size.height() >= room.top();
    return candidates[roomAbove ? 2 : 0];
}

void RefusedKeyNotice::Show(const QString& refused) {
    if (field_ == nullptr) {
        return;
    }
    shiftLine_ = TypedOnACzechDigitKey(refused);
    onScreenKeyboard_ = QGuiApplication::inputMethod()->isVisible();
    setAccessibleDescription(Text());
    const Layout layout = Measure();
    const QSize size(layout.body.width(), layout.body.height() + layout.stemHeight);
    const Placement place = Place(layout, size);
    pointsDown_ = place.pointsDown;
    stemX_ = place.stemX;
    setGeometry(place.geometry);
    // Without a compositor a window has no transparency: the mask gives it
    // the balloon's shape, border included.
    QBitmap shape(size);
    shape.fill(Qt::color0);
    {
        QPainter painter(&shape);
        painter.setPen(QPen(Qt::color1, 1.0));
        painter.setBrush(Qt::color1);
        painter.drawPath(Outline());
    }
    setMask(shape);
    update();
    show();
    // Qt's X11 window takes clicks although it was made transparent for
    // input, until the flag is set again on the shown window.
    if (QWindow* const handle = windowHandle()) {
        handle->setFlag(Qt::WindowTransparentForInput, false);
        handle->setFlag(Qt::WindowTransparentForInput, true);
    }
    hideTimer_.start();
    // Every refusal is told. Qt reports no showing of a window like this
    // one, so the notice reports it itself: a screen reader on the
    // accessibility bus reads a notification out when it shows. The Alert
    // event is for bridges that listen for alerts instead.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void RefusedKeyNotice::Dismiss() {
    close();
}

void RefusedKeyNotice::FieldKeyPressed(const QKeyEvent& event) {
    if (!IsModifierKey(event.key())) {
        Dismiss();
    }
}

QPainterPath RefusedKeyNotice::Outline() const {
    const Layout layout = Measure();
    const int bodyTop = pointsDown_ ? 0 : layout.stemHeight;
    const QRectF body(0.5, bodyTop + 0.5, width() - 1.0, layout.body.height() - 1.0);
    QPainterPath outline;
    outline.addRoundedRect(body, layout.radius, layout.radius);

    const qreal tipY = pointsDown_ ? height() - 0.5 : 0.5;
    const qreal baseY = pointsDown_ ? body.bottom() - 1.0 : body.top() + 1.0;
    QPainterPath stem;
    stem.moveTo(stemX_ - layout.stemHalfWidth + 0.5, baseY);
    stem.lineTo(stemX_ + 0.5, tipY);
    stem.lineTo(stemX_ + layout.stemHalfWidth + 0.5, baseY);
    stem.closeSubpath();
    return outline.united(stem);
}

void RefusedKeyNotice::paintEvent(QPaintEvent*) {
    Guarded(
        this,
        [this] {
            const Layout layout = Measure();
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(palette().color(QPalette::ToolTipText), 1.0));
            painter.setBrush(palette().color(QPalette::ToolTipBase));
            painter.drawPath(Outline());

            painter.translate(0, pointsDown_ ? 0 : layout.stemHeight);
            const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
            icon.paint(&painter, layout.icon);
            painter.setPen(palette().color(QPalette::ToolTipText));
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             kTitle);
            painter.setFont(font());
            painter.drawText(layout.text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Text());
        },
        ReportTime::AfterPaint);
}

void RefusedKeyNotice::showEvent(QShowEvent* event) {
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

void RefusedKeyNotice::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    hideTimer_.stop();
    QWidget::hideEvent(event);
}

bool RefusedKeyNotice::EndsTheNotice(QObject* watched, const QEvent* event) const {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
            return true;
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            // The field decides about its own keys (a refused one keeps the
            // notice); a key that reaches any other control ends it. Qt's
            // window objects pass every key on to a widget, which counts.
            if (!watched->isWidgetType() || watched == field_) {
                return false;
            }
            return event->type() != QEvent::KeyPress ||
                   !IsModifierKey(static_cast<const QKeyEvent*>(event)->key());
        case QEvent::FocusOut:
            return watched == field_;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
        case QEvent::WindowStateChange:
            return field_ != nullptr && watched == field_->window();
        default:
            return false;
    }
}

bool RefusedKeyNotice::eventFilter(QObject* watched, QEvent* event) {
    Guarded(this, [this, watched, event] {
        if (isVisible() && EndsTheNotice(watched, event)) {
            Dismiss();
        }
    });
    return false;
}
