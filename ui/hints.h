// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hints: the small text shown when the mouse rests on a control. A control
// shows its hint only when it has one, its hints are switched on and it is
// enabled; a control that does not show one shows nothing, and neither does
// the window behind it. A hint hides after its time, or at once at a click or
// a key press. A hint is shown once per visit of the mouse: after it hides,
// it comes back only when the mouse has left the control (for another
// control, or out of the window) and entered it again.

#include <QString>
#include <chrono>

class QWidget;

void SetHint(QWidget* control, const QString& hint);
QString Hint(const QWidget* control);
void SetShowHint(QWidget* control, bool show);
bool ShowHint(const QWidget* control);

struct HintTimes {
    std::chrono::milliseconds pause;       // from resting until the hint shows
    std::chrono::milliseconds shortPause;  // for the next control while one is showing
    std::chrono::milliseconds hidePause;   // how long a hint stays
};

// Switches hints on for the whole application with these times.
void InstallHints(const HintTimes& times);
