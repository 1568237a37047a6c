// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What becomes of the program's windows when the screen changes while the
// program runs. The desktop systems keep windows on their screens
// themselves (screen_changes.cpp: nothing to do). In the browser
// (screen_changes_wasm.cpp) the page's scale changes (its fit to the page,
// the browser's zoom, a pinch) and so does its size (a turned device, a
// resized browser window): every window whose scale changed is painted
// anew, whole, and the main window is centred on the page again where its
// scale changed or its frame no longer lies wholly on the page.

class QObject;
class QWidget;

// For as long as `context` lives; `mainWindow` outlives it.
void WatchScreenChanges(QObject* context, QWidget* mainWindow);
