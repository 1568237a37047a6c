// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The failures of reading and showing the content files. Each carries the
// message the user reads in the error box; memory that runs out is
// EOutOfMemory (calc/errors.h).

#include "calc/errors.h"

// A content file that cannot be opened or read:
// "Cannot open file "/home/u/geometrie/uvod.txt". No such file or directory".
GEO_DECLARE_EXCEPTION(EFOpenError);
// A picture name whose extension names no known kind of picture:
// "Unknown picture file extension (.png)"; or a kind this program cannot read.
GEO_DECLARE_EXCEPTION(EInvalidGraphic);
// A fatal error of libjpeg: "JPEG error #53".
GEO_DECLARE_EXCEPTION(EJPEG);
// A lesson text marked as UTF-8 holds a byte sequence that is not UTF-8:
// "No mapping for the Unicode character exists in the target multi-byte code
// page" (the system's own text for it, naming no file).
GEO_DECLARE_EXCEPTION(EEncodingError);
