#pragma once
// Drawing onto the window at any time, not only while it paints itself.
//
// Qt draws only inside paint events, so text "drawn" onto the window is kept
// by a transparent layer above the labels and the picture box and below every
// other control. Each piece of text is painted once, when it is drawn; an
// area of the window that is repainted for any other reason loses what was
// drawn there, as a window surface does.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QWidget>
#include <optional>
#include <vector>

// The font that text is drawn in: face, height, style, character set and colour.
struct TFont {
    QFont font;
    QColor color;
};

class CanvasLayer : public QWidget {
    Q_OBJECT

  public:
    explicit CanvasLayer(QWidget* parent);

    // Draws `text` with the top-left corner of its cell at `topLeft`: the cell
    // (the text's advance width by the font's line height) filled with
    // `background`, then the glyphs in the font's colour. Repaints that cell
    // and nothing else.
    void DrawText(QPoint topLeft, const QString& text, const TFont& font, const QColor& background);

    // The text of the pieces it still shows, top to bottom, left to right.
    QString ShownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Cell {
        QRect rect;
        QString text;
        TFont font;
        QColor background;
        int ascent = 0;
        bool waitingToBePainted = true;
    };

    // Measures text in a font, remembering the last font's metrics and the
    // advances of the characters already measured: the ticker draws in one
    // font, character by character.
    struct Measured {
        int width, height, ascent;
    };
    Measured Measure(const QString& text, const QFont& font);

    std::vector<Cell> cells_;
    QFont measuredFont_;
    std::optional<QFontMetrics> metrics_;
    QHash<QString, int> advances_;
};

// The window's drawing surface: its font, its brush, and text drawn in them.
class TCanvas {
  public:
    explicit TCanvas(CanvasLayer* layer) : layer_(layer) {}

    TFont Font;
    QColor BrushColor;

    // Client-area coordinates of the cell's top-left corner.
    void TextOut(int x, int y, const QString& text) {
        layer_->DrawText(QPoint(x, y), text, Font, BrushColor);
    }

  private:
    CanvasLayer* layer_;
};
