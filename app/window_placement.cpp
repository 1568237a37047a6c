// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_placement.h"

#include <QWidget>
#include <algorithm>

QPoint CentredPosition(const QRect& desktop, const QSize& outerSize) {
    // Each half rounds toward zero (C++'s integer division), so an odd width
    // leaves the extra pixel right of the centre: 1920 wide, 801 -> x = 560.
    const int x = desktop.width() / 2 + desktop.left() - outerSize.width() / 2;
    const int y = desktop.height() / 2 + desktop.top() - outerSize.height() / 2;
    return {std::max(x, desktop.left()), std::max(y, desktop.top())};
}

void ShowAsRequested(QWidget* window, ShowRequest request) {
    switch (request) {
        case ShowRequest::Normal:
            // Normal, not the platform's default state: in the browser that
            // would be the whole page, without the window's frame.
            window->showNormal();
            break;
        case ShowRequest::Maximized:
            window->showMaximized();
            break;
        case ShowRequest::MinimizedNoActivate:
            // A window first shown minimised is not activated. (Showing it
            // "without activating" as well would show it normal on Windows.)
            window->showMinimized();
            return;
    }
    window->raise();
    window->activateWindow();
}
