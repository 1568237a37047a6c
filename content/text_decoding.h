// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turning the bytes of a lesson text file into the text the panel shows.

#include <QByteArray>
#include <QString>

// The text of a lesson file with uniform CR LF line breaks.
// The first byte-order mark that fits decides the encoding and is dropped:
//   EF BB BF "a\n"           -> "a\r\n"  (UTF-8, strict: any invalid sequence
//                                         throws EEncodingError)
//   FF FE 61 00 0D 00 62     -> "a\r\n"  (UTF-16LE; a stray last byte is
//                                         dropped, lone surrogates kept)
//   FE FF 00 61              -> "a"      (UTF-16BE)
//   F8 0A (no mark)          -> "ř\r\n"  (the code page, see DecodeCodePage)
// A lone CR or a lone LF becomes CR LF, so LF CR and CR CR LF both give two
// line breaks; nothing else is changed, NUL characters included.
// Throws EEncodingError (see above) and std::bad_alloc, nothing else.
QString DecodeLessonText(const QByteArray& bytes);
