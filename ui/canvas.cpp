#include "ui/canvas.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QBackingStore>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace {

// Fields, buttons, check boxes, radio buttons, the group frame and the text
// panel are windows of their own on the original platform; labels and the
// picture box are drawn on the window's surface.
bool IsWindowOfItsOwn(const QObject* control) {
    return qobject_cast<const QLineEdit*>(control) != nullptr ||
           qobject_cast<const QAbstractButton*>(control) != nullptr ||
           qobject_cast<const QGroupBox*>(control) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(control) != nullptr;
}

// The window's surface when it can be drawn on now: the window is on the
// screen and its surface has the window's size (otherwise a repaint of the
// whole window is on its way). Nothing drawn on a window that is not on the
// screen (not yet shown, hidden, minimised) would be seen, and showing it
// repaints it whole.
QBackingStore* ShownSurface(const QWidget* window) {
    const QWindow* const handle = window->windowHandle();
    QBackingStore* const store = window->backingStore();
    if (handle == nullptr || !handle->isExposed() || store == nullptr) {
        return nullptr;
    }
    return store;
}

}  // namespace

TCanvas::Measured TCanvas::Measure(const QString& text, const QFont& font) {
    if (!metrics_ || font != measuredFont_) {
        measuredFont_ = font;
        metrics_.emplace(font, window_);
        advances_.clear();
    }
    auto advance = advances_.find(text);
    if (advance == advances_.end()) {
        advance = advances_.insert(text, metrics_->horizontalAdvance(text));
    }
    return {*advance, metrics_->height(), metrics_->ascent()};
}

QRegion TCanvas::OwnSurface(const QRect& area) const {
    QRegion own = area.intersected(window_->rect());
    for (const QObject* child : window_->children()) {
        if (!child->isWidgetType() || !IsWindowOfItsOwn(child)) {
            continue;
        }
        const auto* control = static_cast<const QWidget*>(child);
        if (control->isVisibleTo(window_) && control->geometry().intersects(area)) {
            own -= control->geometry();
        }
    }
    return own;
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    QBackingStore* const store = ShownSurface(window_);
    if (store == nullptr || store->size() != window_->size()) {
        return;
    }
    const Measured size = Measure(text, Font.font);
    const QRect cell(QPoint(x, y), QSize(size.width, size.height));
    const QRegion region = OwnSurface(cell);
    if (region.isEmpty()) {
        return;
    }
    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        painter.setClipRegion(region);
        painter.fillRect(cell, BrushColor);
        painter.setFont(Font.font);
        painter.setPen(Font.color);
        painter.drawText(QPoint(x, y + size.ascent), text);
    }
    store->endPaint();
    store->flush(region, window_->windowHandle());

    // What the new text covers is no longer seen.
    Repainted(region);
    drawn_.push_back({cell, text, region});
}

void TCanvas::Repainted(const QRegion& region) {
    for (Drawn& old : drawn_) {
        old.seen -= region;
    }
    ForgetUnseen();
}

void TCanvas::ForgetUnseen() {
    std::erase_if(drawn_, [](const Drawn& old) { return old.seen.isEmpty(); });
}

// A window surface keeps what it holds when the window changes size, and only
// the newly exposed area is painted; what a smaller window cuts off is gone.
// Qt instead paints the whole window whenever its surface changes size, so
// the surface is resized here first, keeping its pixels where the window
// still lies, and only the new area is left to be painted.
void TCanvas::Resized() {
    for (Drawn& old : drawn_) {
        old.seen &= window_->rect();
    }
    ForgetUnseen();
    QBackingStore* const store = ShownSurface(window_);
    if (store == nullptr || store->size().isEmpty() || store->size() == window_->size()) {
        return;
    }
    const QRect kept = QRect(QPoint(0, 0), store->size()).intersected(window_->rect());
    QImage held;
    store->beginPaint(QRegion());
    if (store->paintDevice()->devType() == QInternal::Image) {
        held = static_cast<const QImage*>(store->paintDevice())->copy();
    }
    store->endPaint();
    if (held.isNull()) {
        return;
    }
    store->resize(window_->size());
    store->beginPaint(kept);
    {
        QPainter painter(store->paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), held);
    }
    store->endPaint();
    window_->update(QRegion(window_->rect()) - kept);
}

QString TCanvas::DrawnText() const {
    std::vector<const Drawn*> seen;
    for (const Drawn& drawn : drawn_) {
        seen.push_back(&drawn);
    }
    std::ranges::sort(seen, [](const Drawn* a, const Drawn* b) {
        return std::pair(a->cell.top(), a->cell.left()) < std::pair(b->cell.top(), b->cell.left());
    });
    QString text;
    for (const Drawn* drawn : seen) {
        text += drawn->text;
    }
    return text;
}

QRect TCanvas::DrawnBounds() const {
    QRect bounds;
    for (const Drawn& drawn : drawn_) {
        bounds |= drawn.seen.boundingRect();
    }
    return bounds;
}
