// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A finger drawn across a scroll area scrolls it, as on any touch screen,
// instead of selecting its text; a tap still sets the caret. Nothing where
// the system has no touch screen.

class QAbstractScrollArea;

void ScrollByTouch(QAbstractScrollArea* area);
