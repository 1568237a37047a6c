// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six lesson texts: which file each is, and reading one.

#include <QString>

#include "calc/shapes.h"

// Which lesson text to show; it only picks a file name.
class LessonText {
  public:
    static LessonText Introduction() {
        return LessonText(Kind::Introduction, ShapeKind::Rectangle);
    }
    static LessonText Fragment(ShapeKind shape) { return LessonText(Kind::Fragment, shape); }
    static LessonText AdvancedSolution() {
        return LessonText(Kind::AdvancedSolution, ShapeKind::Rectangle);
    }

    // Introduction -> "uvod.txt"; Fragment(Rectangle) .. Fragment(Circle) ->
    // "M1.txt" .. "M4.txt" (the shape catalogue's fragment files);
    // AdvancedSolution -> "M5.txt".
    QString FileName() const;

  private:
    enum class Kind { Introduction, Fragment, AdvancedSolution };
    LessonText(Kind kind, ShapeKind shape) : kind_(kind), shape_(shape) {}

    Kind kind_;
    ShapeKind shape_;  // only for a Fragment
};

// The lesson's text as the panel shows it: its file read from the working
// directory (ReadContentFile) and decoded (DecodeLessonText).
//   "uvod.txt" holding EF BB BF "Úvod\n" -> "Úvod\r\n"
// Throws EFOpenError when the file cannot be read, EEncodingError when a
// UTF-8 text holds an invalid sequence.
QString ReadLessonText(const LessonText& lesson);
