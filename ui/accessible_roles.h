// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers are told the window's own kinds of widget are: the
// main window a window that holds, besides its controls, the text drawn on
// it; the picture box a picture; the refused-key notice a notification,
// which screen readers read out when it shows. Qt would announce the first
// two as plain fillers and the notice as a window.

// Registers the roles with Qt's accessibility, once for each application
// object (Qt forgets them with it); safe to call more than once.
void InstallAccessibleRoles();
