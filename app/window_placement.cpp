#include "app/window_placement.h"

#include <algorithm>

QPoint CentredPosition(const QRect& desktop, const QSize& outerSize) {
    // Integer division rounds toward zero, as the rule wants.
    const int x = desktop.width() / 2 + desktop.left() - outerSize.width() / 2;
    const int y = desktop.height() / 2 + desktop.top() - outerSize.height() / 2;
    return {std::max(x, desktop.left()), std::max(y, desktop.top())};
}
