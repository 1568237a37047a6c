#pragma once
// Turning the bytes of a lesson text file into the text the panel shows.

#include <QByteArray>
#include <QString>

// The environment variable that names the 8-bit code page of texts without a
// byte-order mark, in any spelling Qt's codecs know ("windows-1252",
// "ISO-8859-2", "IBM852"). Unset, empty or unknown: kDefaultCodePage.
inline constexpr char kCodePageVariable[] = "GEOMETRIE_CODEPAGE";
// Czech lesson texts written without a mark are Windows-1250.
inline constexpr char kDefaultCodePage[] = "windows-1250";

// The text of a lesson file with uniform CR LF line breaks.
// The first byte-order mark that fits decides the encoding and is dropped:
//   EF BB BF "a\n"           -> "a\r\n"  (UTF-8, strict: any invalid sequence
//                                         throws EEncodingError)
//   FF FE 61 00 0D 00 62     -> "a\r\n"  (UTF-16LE; a stray last byte is
//                                         dropped, lone surrogates kept)
//   FE FF 00 61              -> "a"      (UTF-16BE)
//   F8 0A (no mark)          -> "ř\r\n"  (the code page, see kCodePageVariable)
// A lone CR or a lone LF becomes CR LF, so LF CR and CR CR LF both give two
// line breaks; nothing else is changed, NUL characters included.
// Throws EEncodingError (see above) and std::bad_alloc, nothing else.
QString DecodeLessonText(const QByteArray& bytes);
