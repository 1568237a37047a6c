// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers are told the window's own kinds of widget are: the
// main window a window that holds, besides its controls, the text drawn on
// it; the picture box a picture. Qt would announce both as plain fillers.

// Registers the roles with Qt's accessibility; safe to call more than once.
void InstallAccessibleRoles();
