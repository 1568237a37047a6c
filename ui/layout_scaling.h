// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's layout is designed for 96 dots per inch, where the height of
// "0" in its font was 13 pixels on the design's platform. On another screen
// the font is scaled by resolution / 96 and, when the height of "0" then
// differs from the design font's, every control's edges and the client size
// by new height / design height (13 there; here whatever this platform
// measures for the design font, so that the layout follows the font); one-line
// fields keep their height. Products and quotients round to nearest, halves
// away from zero.

class QWidget;

constexpr int kDesignDotsPerInch = 96;

// a * b / c rounded to nearest, halves away from zero (c > 0).
int ScaleRounded(int a, int b, int c);

void ScaleLayout(QWidget* window, int dotsPerInch);
