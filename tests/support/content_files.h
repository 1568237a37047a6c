// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten content files as the tests expect them, written out here rather
// than taken from the program, so that a wrong name in the program shows.

#include <QStringList>

namespace test_support {

inline const QStringList kLessonFiles{"uvod.txt", "M1.txt", "M2.txt", "M3.txt", "M4.txt", "M5.txt"};
inline const QStringList kPictureFiles{"obd.jpg", "troj.jpg", "lich.jpg", "kruz.jpg"};
inline const QStringList kContentFiles = kLessonFiles + kPictureFiles;

}  // namespace test_support
