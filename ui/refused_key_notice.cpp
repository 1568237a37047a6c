// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/refused_key_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

#include "ui/guard.h"

namespace {

const QString kTitle = QStringLiteral("Nepřijatelný znak");
const QString kText = QStringLiteral(
    "Sem lze psát jen číslice 0 až 9. Desetinné nebo záporné číslo vložte ze schránky (Ctrl+V).");

// Screen readers meet the notice as a notification, which they read out
// when it shows: its name is the title, its description the text.
QAccessibleInterface* NoticeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("RefusedKeyNotice") && object != nullptr &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

void InstallNoticeAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(NoticeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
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

RefusedKeyNotice::RefusedKeyNotice(QWidget* field)
    : QWidget(field, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      field_(field) {
    InstallNoticeAccessible();
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Gone once it has been seen: a hidden notice would stay in the screen
    // readers' tree.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFont(field->font());
    setPalette(QToolTip::palette());
    setAccessibleName(kTitle);
    setAccessibleDescription(kText);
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
        metrics.boundingRect(QRect(0, 0, wrapWidth, 100 * unit), Qt::TextWordWrap, kText);
    layout.text =
        QRect(layout.padding, layout.padding + rowHeight + layout.gap, wrapWidth, wrapped.height());
    layout.body = QSize(layout.padding + wrapWidth + layout.padding,
                        layout.text.bottom() + 1 + layout.padding);
    return layout;
}

void RefusedKeyNotice::Show() {
    if (field_ == nullptr) {
        return;
    }
    const Layout layout = Measure();
    const QSize size(layout.body.width(), layout.body.height() + layout.stemHeight);

    // The stem points at the caret, where the character would have gone,
    // and stays on the field however narrow it is.
    const int inset = layout.stemHalfWidth;
    const QRect caret = field_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int tipX = std::clamp(caret.center().x(), std::min(inset, field_->width() / 2),
                                std::max(field_->width() / 2, field_->width() - 1 - inset));
    const QPoint lowerEdge = field_->mapToGlobal(QPoint(tipX, field_->height()));
    const QPoint upperEdge = field_->mapToGlobal(QPoint(tipX, 0));
    const QScreen* screen = field_->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();

    pointsDown_ = room.isValid() && lowerEdge.y() + size.height() > room.bottom() + 1 &&
                  upperEdge.y() - size.height() >= room.top();
    const int stemFromLeft = layout.radius + 2 * layout.stemHalfWidth;
    int left = lowerEdge.x() - stemFromLeft;
    if (room.isValid()) {
        left =
            std::clamp(left, room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    }
    stemX_ = std::clamp(lowerEdge.x() - left, layout.radius + layout.stemHalfWidth,
                        size.width() - 1 - layout.radius - layout.stemHalfWidth);
    const int top = pointsDown_ ? upperEdge.y() - size.height() : lowerEdge.y();

    setGeometry(QRect(QPoint(left, top), size));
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
            painter.drawText(layout.text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, kText);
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
