// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's title, the caption of every error box, made from the
// program file's name:
//   "/opt/geometrie/bin/geometrie" -> "geometrie"   "/x/GEO.EXE" -> "Geo"
//   "/x/geometrie.nova.exe" -> "geometrie"
// The first 255 characters of the path; the part after the last "/"; cut
// before its first "."; every character after the first in lower case.

#include <QString>

QString ProgramTitle(const QString& programPath);
