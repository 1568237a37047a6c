// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/canvas.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QBackingStore>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QStaticText>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace {

// The controls that own their area, which the drawing goes behind: those the
// user types into, clicks or reads. Labels and the picture box belong to the
// window's own surface and are drawn over.
bool IsWindowOfItsOwn(const QObject* control) {
    return qobject_cast<const QLineEdit*>(control) != nullptr ||
           qobject_cast<const QAbstractButton*>(control) != nullptr ||
           qobject_cast<const QGroupBox*>(control) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(control) != nullptr;
}

// The window's surface while the window is on the screen. Nothing drawn on a
// window that is not (not yet shown, hidden, minimised) would be seen, and
// showing it repaints it whole.
QBackingStore* ShownSurface(const QWidget* window) {
    const QWindow* const handle = window->windowHandle();
    QBackingStore* const store = window->backingStore();
    if (handle == nullptr || !handle->isExposed() || store == nullptr) {
        return nullptr;
    }
    return store;
}

}  // namespace

const TCanvas::Shaped& TCanvas::Shape(const QString& text, const QFont& font) {
    if (!metrics_ || font != shapedFont_) {
        shapedFont_ = font;
        metrics_.emplace(font, window_);
        shaped_.clear();
    }
    auto found = shaped_.find(text);
    if (found == shaped_.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        const QRect cell(0, 0, metrics_->horizontalAdvance(text), metrics_->height());
        // Glyphs may reach out of their cell; a pixel more allows for the
        // rounding of their bounds.
        const QRect inked =
            metrics_->boundingRect(text).translated(0, metrics_->ascent()).adjusted(-1, -1, 1, 1);
        found = shaped_.insert(text, {laidOut, cell, cell | inked});
    }
    return *found;
}

QRegion TCanvas::OwnSurface(const QRect& area) const {
    QRegion own = area;
    for (const QObject* child : window_->children()) {
        if (!child->isWidgetType()) {
            continue;
        }
        const auto* control = static_cast<const QWidget*>(child);
        if (control->geometry().intersects(area) && IsWindowOfItsOwn(control) &&
            control->isVisibleTo(window_)) {
            own -= control->geometry();
        }
    }
    return own;
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    QBackingStore* const store = ShownSurface(window_);
    // A surface of another size is about to be painted whole.
    if (store == nullptr || store->size() != window_->size()) {
        return;
    }
    const Shaped& shaped = Shape(text, Font.font);
    const QRect cell = shaped.cell.translated(x, y);
    const QRect reached = shaped.reached.translated(x, y).intersected(window_->rect());
    const QRegion region = OwnSurface(reached);
    if (region.isEmpty()) {
        return;
    }
    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        // Clipping costs more than the drawing itself; most cells lie on
        // the window's own surface whole.
        if (region != QRegion(reached)) {
            painter.setClipRegion(region);
        }
        painter.fillRect(cell, BrushColor);
        painter.setFont(Font.font);
        painter.setPen(Font.color);
        painter.drawStaticText(cell.topLeft(), shaped.text);
    }
    store->endPaint();
    store->flush(region, window_->windowHandle());

    // What the new text covers is no longer seen.
    Repainted(region);
    drawn_.push_back({cell, reached, text, region & cell});
}

void TCanvas::Repainted(const QRegion& region) {
    const QRect bounds = region.boundingRect();
    for (Drawn& old : drawn_) {
        if (old.reached.intersects(bounds)) {
            old.seen -= region;
        }
    }
    ForgetUnseen();
}

void TCanvas::ForgetUnseen() {
    std::erase_if(drawn_, [](const Drawn& old) { return old.seen.isEmpty(); });
}

// A change of size repaints the whole window: whatever was drawn before,
// at the old size, is gone.
void TCanvas::Resized() {
    drawn_.clear();
}

QString TCanvas::DrawnText() const {
    std::vector<const Drawn*> seen;
    for (const Drawn& drawn : drawn_) {
        seen.push_back(&drawn);
    }
    std::sort(seen.begin(), seen.end(), [](const Drawn* a, const Drawn* b) {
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
