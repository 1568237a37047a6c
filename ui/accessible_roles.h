#pragma once
// What screen readers are told the window's own kinds of widget are: the
// main window a window, the picture box a picture, and the drawing layer the
// text drawn on it. Qt would announce all three as plain fillers.

// Registers the roles with Qt's accessibility; safe to call more than once.
void InstallAccessibleRoles();
