// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where and how the main window is first shown.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "app/show_request.h"

class QWidget;

// Centred on the desktop (all monitors together), never left of or above it.
//   desktop 1920 x 1080 at (0, 0), window 800 x 600 -> (560, 240)
//   two such screens side by side -> (1520, 240); desktop 800 x 480 -> (0, 0)
QPoint CentredPosition(const QRect& desktop, const QSize& outerSize);

// Shows the main window as the program was asked to at start-up: normal or
// maximised, raised and active; or minimised without taking the activation.
void ShowAsRequested(QWidget* window, ShowRequest request);
