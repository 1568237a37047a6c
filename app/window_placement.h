#pragma once
// Where the main window goes when it is first shown: centred on the desktop
// (all monitors together), never left of or above it.
//   desktop 1920 x 1080 at (0, 0), window 800 x 600 -> (560, 240)
//   two such screens side by side -> (1520, 240); desktop 800 x 480 -> (0, 0)

#include <QPoint>
#include <QRect>
#include <QSize>

QPoint CentredPosition(const QRect& desktop, const QSize& outerSize);
