// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The failures of the window itself. Each carries the message the user reads.

#include "calc/errors.h"

// The window cannot get what it needs from the system: "Not enough timers
// available"; the text panel cannot take a text: "Text exceeds memo capacity".
GEO_DECLARE_EXCEPTION(EOutOfResources);
// A part of the window's own design is missing from the program:
// "The window's design picture is missing".
GEO_DECLARE_EXCEPTION(EResNotFound);
