// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's modal boxes, shown and answered one way on every system:
// the box shows, the caller returns, and the answer comes from the event
// loop. In the browser nothing may wait for the user while the loop itself
// waits, so no system waits in a loop of the box's own.

#include <QObject>
#include <functional>
#include <memory>

class QDialog;

// Shows `box` modal to the whole program and returns at once. Once the user
// has closed it, calls `answered` with the box's result (for a message box
// the button that closed it, Esc and the close button as its escape button)
// and deletes the box.
void ShowModal(std::unique_ptr<QDialog> box, std::function<void(int result)> answered = {});

// Calls `then` from the event loop once no box of ShowModal is open, for as
// long as `context` lives; at once when none is open.
//   no box open -> `then` runs before this returns
//   two boxes open -> `then` runs after the second has been answered
void AfterModalBoxes(QObject* context, std::function<void()> then);

// Deletes the boxes still open, unanswered: the program is ending without
// them (its session ended while one was open).
void DiscardModalBoxes();
