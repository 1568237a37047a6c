#pragma once
// The window's layout is designed for 96 dots per inch, where the height of
// "0" in its font is 13 pixels. On another screen the font is scaled by
// resolution / 96 and, when the height of "0" then differs from 13, every
// control's edges and the client size by new height / 13; one-line fields
// keep their height. Products and quotients round to nearest, halves away
// from zero.

class QWidget;

constexpr int kDesignDotsPerInch = 96;
constexpr int kDesignTextHeight = 13;

// a * b / c rounded to nearest, halves away from zero (c > 0).
int ScaleRounded(int a, int b, int c);

void ScaleLayout(QWidget* window, int dotsPerInch);
