// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows system's own text for an error code, as a message carries it
// (trimmed): ERROR_FILE_NOT_FOUND -> "The system cannot find the file
// specified" (Wine: "File not found"). Windows tests only.

#include <QString>

QString SystemReasonText(unsigned long error);
