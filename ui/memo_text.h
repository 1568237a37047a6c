// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of the lesson panel as one string with CR LF line breaks, and
// lesson texts loaded into it.

#include <QString>
#include <limits>

class QPlainTextEdit;
class LessonText;

// The longest text, in UTF-16 code units, that the panel takes. Its document
// counts positions in int and needs one position beyond the last character.
inline constexpr qsizetype kMemoCapacity = std::numeric_limits<int>::max() - 1;

// Throws EOutOfResources "Text exceeds memo capacity" when a text of `length`
// code units does not fit the panel: 0 and kMemoCapacity fit,
// kMemoCapacity + 1 does not.
void CheckMemoCapacity(qsizetype length);

// The panel's text: its lines joined by CR LF, every character as stored.
//   lines "a", "", "b" -> "a\r\n\r\nb"
// A loaded text with U+2029, U+FDD0 or U+FDD1, which the panel shows as
// breaks, reads back exactly as loaded until the user edits it.
QString MemoText(const QPlainTextEdit& memo);

// Puts `text` (CR LF line breaks) into the panel as a load does. A text equal
// to MemoText leaves the panel alone: text, caret and scroll position stay.
// Otherwise the whole text is replaced in one step by `text` up to its first
// NUL, and the panel shows it from its first line.
// Throws EOutOfResources (see CheckMemoCapacity); the panel then keeps its text.
void ReplaceMemoText(QPlainTextEdit& memo, const QString& text);

// Reads the lesson's text (ReadLessonText) and puts it into `memo`
// (ReplaceMemoText). Throws EFOpenError, EEncodingError (a UTF-8 text with an
// invalid sequence), EOutOfMemory or EOutOfResources; `memo` then keeps its
// text.
void LoadLessonText(const LessonText& lesson, QPlainTextEdit& memo);
