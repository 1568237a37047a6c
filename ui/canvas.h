// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing onto the window at any time, not only while it paints itself.
//
// Text is drawn straight into the window's own surface (its backing store)
// and shown at once, clipped to the part of the window that is its own. The
// controls that own their area (fields, buttons, check boxes, radio buttons,
// the group frame, the text panel) are cut out, so the text goes behind what
// the user types, clicks or reads; labels and the picture box belong to the
// window's own surface and are drawn over. Nothing keeps what was drawn:
// wherever the window repaints itself, it is gone.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

// The font that text is drawn in: face, height, style, character set and colour.
struct TFont {
    QFont font;
    QColor color;
};

// The window's drawing surface: its font, its brush, and text drawn in them.
class TCanvas {
  public:
    // `window`: a top-level widget that outlives the canvas.
    explicit TCanvas(QWidget* window) : window_(window) {}

    TFont Font;
    QColor BrushColor;

    // Draws `text` with the top-left corner of its cell at (x, y) in client-
    // area coordinates: the cell (the text's advance width by the font's line
    // height) filled with the brush, then the glyphs in the font's colour.
    // Draws nothing while the window is not on the screen.
    void TextOut(int x, int y, const QString& text);

    // What the window's own repaints and changes of size do to the surface;
    // the window calls these from its paint and resize events (a change of
    // size repaints the whole window).
    void Repainted(const QRegion& region);
    void Resized();

    // The text still to be seen, top to bottom, left to right, and where it
    // lies: for screen readers, never for drawing it again.
    QString DrawnText() const;
    QRect DrawnBounds() const;

  private:
    // Text laid out in a font, with its cell (advance width by line height)
    // and what its drawing reaches, glyphs included, relative to the cell's
    // top-left corner. The last font's metrics and the texts laid out in it
    // are kept: the ticker draws in one font, character by character.
    struct Shaped {
        QStaticText text;
        QRect cell;
        QRect reached;
    };
    const Shaped& Shape(const QString& text, const QFont& font);
    // The part of `area` (within the window) that is the window's own surface.
    QRegion OwnSurface(const QRect& area) const;

    QWidget* window_;
    QFont shapedFont_;
    std::optional<QFontMetrics> metrics_;
    QHash<QString, Shaped> shaped_;

    // Text drawn and where it can still be seen.
    struct Drawn {
        QRect cell;
        QRect reached;
        QString text;
        QRegion seen;
    };
    std::vector<Drawn> drawn_;
    void ForgetUnseen();
};
