// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's font, "Tahoma" with a character height of 11 pixels at 96
// dots per inch.

#include <QFont>

#include "ui/layout_scaling.h"

// Makes "Tahoma" available where the system has none of its own: the
// metric-compatible face from the Wine fonts. Call once after the
// application object exists.
void RegisterWindowFonts();

// At another resolution its height is scaled as ScaleLayout scales the
// window's font:   96 -> 11 pixels   120 -> 14   144 -> 17
QFont WindowFont(int dotsPerInch = kDesignDotsPerInch);
