#include "ui/canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "ui/guard.h"

CanvasLayer::CanvasLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Growing the window repaints only what it newly exposes.
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::NoFocus);
}

CanvasLayer::Measured CanvasLayer::Measure(const QString& text, const QFont& font) {
    if (!metrics_ || font != measuredFont_) {
        measuredFont_ = font;
        metrics_.emplace(font);
        advances_.clear();
    }
    auto advance = advances_.find(text);
    if (advance == advances_.end()) {
        advance = advances_.insert(text, metrics_->horizontalAdvance(text));
    }
    return {*advance, metrics_->height(), metrics_->ascent()};
}

QString CanvasLayer::ShownText() const {
    std::vector<const Cell*> shown;
    for (const Cell& cell : cells_) {
        shown.push_back(&cell);
    }
    std::ranges::sort(shown, [](const Cell* a, const Cell* b) {
        return std::pair(a->rect.top(), a->rect.left()) < std::pair(b->rect.top(), b->rect.left());
    });
    QString text;
    for (const Cell* cell : shown) {
        text += cell->text;
    }
    return text;
}

void CanvasLayer::DrawText(QPoint topLeft, const QString& text, const TFont& font,
                           const QColor& background) {
    // Nothing drawn on a window that is not on the screen (not yet shown,
    // hidden, minimised) is seen, and showing it repaints it whole.
    const QWindow* const surface = window()->windowHandle();
    if (surface == nullptr || !surface->isExposed()) {
        return;
    }
    const Measured size = Measure(text, font.font);
    Cell cell{QRect(topLeft, QSize(size.width, size.height)), text, font, background, size.ascent};
    // A cell drawn over others hides them for good.
    std::erase_if(cells_, [&cell](const Cell& old) { return cell.rect.contains(old.rect); });
    cells_.push_back(std::move(cell));
    update(cells_.back().rect);
}

// A change of size repaints only the newly exposed area on a window surface,
// but Qt repaints the whole window here: what was drawn where the window
// was before is painted again by that repaint, and what a smaller window
// cuts off is gone.
void CanvasLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QWindow* const surface = window()->windowHandle();
    const QRect kept = QRect(QPoint(0, 0), event->oldSize()).intersected(rect());
    std::erase_if(cells_, [&kept, surface](const Cell& cell) {
        return surface == nullptr || !surface->isExposed() || !kept.intersects(cell.rect);
    });
    for (Cell& cell : cells_) {
        cell.waitingToBePainted = true;
    }
}

void CanvasLayer::paintEvent(QPaintEvent* event) {
    Guarded(
        this,
        [this, event] {
            QPainter painter(this);
            const QRegion& region = event->region();
            std::erase_if(cells_, [&region](const Cell& cell) {
                // Repainted without being new: the window's own repaint has
                // covered it.
                return !cell.waitingToBePainted && region.intersects(cell.rect);
            });
            for (Cell& cell : cells_) {
                if (!region.intersects(cell.rect)) {
                    continue;
                }
                painter.fillRect(cell.rect, cell.background);
                painter.setFont(cell.font.font);
                painter.setPen(cell.font.color);
                painter.drawText(QPoint(cell.rect.left(), cell.rect.top() + cell.ascent),
                                 cell.text);
                cell.waitingToBePainted = false;
            }
        },
        ReportTime::AfterPaint);
}
