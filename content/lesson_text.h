#pragma once
// The six lesson texts and their loading into the text panel.

#include <QString>

#include "calc/shapes.h"

class QPlainTextEdit;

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
    // "M1.txt" .. "M4.txt"; AdvancedSolution -> "M5.txt".
    QString FileName() const;

  private:
    enum class Kind { Introduction, Fragment, AdvancedSolution };
    LessonText(Kind kind, ShapeKind shape) : kind_(kind), shape_(shape) {}

    Kind kind_;
    ShapeKind shape_;  // only for a Fragment
};

// Reads the lesson's file from the working directory (ReadContentFile),
// decodes it (DecodeLessonText) and puts it into `memo` (ReplaceMemoText).
// Throws EFOpenError, EEncodingError (a UTF-8 text with an invalid sequence),
// EOutOfMemory or EOutOfResources; `memo` then keeps its text.
void LoadLessonText(const LessonText& lesson, QPlainTextEdit& memo);
