// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Arrow keys outside the text fields move the focus through the window's
// controls in tab order, tab stops or not, wrapping around: Right and Down to
// the next control that can take the focus, Left and Up to the previous one.
// A radio button that receives the focus this way while unchecked becomes
// checked. Of the radio buttons among the controls only the checked one is a
// tab stop.

#include <vector>

class QWidget;

void InstallArrowKeyNavigation(QWidget* window, std::vector<QWidget*> order);
