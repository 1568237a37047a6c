// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing a picture into an image that stands for the picture box.

#include <QImage>
#include <QPainter>
#include <set>

// A colour no fixture uses, standing for the window's background.
inline constexpr QRgb kBackground = 0xFFFF00FF;

inline QImage EmptyBox(int width, int height) {
    QImage box(width, height, QImage::Format_RGB32);
    box.fill(kBackground);
    return box;
}

// Draws with `draw(painter)`; what it throws passes through after the
// painter is done.
template <typename Draw>
void PaintInto(QImage& box, Draw draw) {
    QPainter painter(&box);
    draw(painter);
}

inline std::set<QRgb> DistinctColours(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            colours.insert(rgb.pixel(x, y));
        }
    }
    return colours;
}
