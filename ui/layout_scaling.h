// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's layout is designed for 96 dots per inch and the text height
// of its font there. On another screen the font is scaled by resolution / 96
// and, when its text height (QFontMetrics::height(), one line of the font)
// then differs from the design font's, every control's edges and the client
// size by new height / design height; both heights are measured here, so the
// layout follows the font as this platform draws it. One-line fields keep
// their height. Products and quotients round to nearest, halves away from
// zero.

class QWidget;

constexpr int kDesignDotsPerInch = 96;

// a * b / c rounded to nearest, halves away from zero (c > 0).
int ScaleRounded(int a, int b, int c);

void ScaleLayout(QWidget* window, int dotsPerInch);
