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
//
// The page's fit is Qt's own scale of its screen (its screen scale factor):
// the page asks for it at start and whenever the page's size changes, and
// the windows keep their size and place in their own pixels, as a desktop
// keeps them when the user changes the screen's scale.

class QObject;
class QWidget;

// Before the application object exists: the screen's scale the page asks
// for at start.
void PrepareScreenScale();

// For as long as `context` lives; `mainWindow` outlives it.
void WatchScreenChanges(QObject* context, QWidget* mainWindow);
