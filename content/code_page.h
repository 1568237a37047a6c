// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's 8-bit code page, for lesson texts saved without a byte-order
// mark. One source file per system: code_page_posix.cpp, code_page_win.cpp,
// code_page_wasm.cpp.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// The environment variable that names the code page instead ("windows-1252",
// "ISO-8859-2", "IBM852"): in any spelling Qt's codecs know, and on Windows
// also as the system's code pages are named (windows-N, cpN, IBMN,
// ISO-8859-N, KOI8-R). Unset, empty or unknown: the system's own. Not read
// in the browser, where a page has no environment of its user's.
inline constexpr char kCodePageVariable[] = "GEOMETRIE_CODEPAGE";

// `bytes` decoded from the code page; every byte gives a character, as the
// system's 8-bit conversion does.
//   F8 ED -> "ří" (Windows-1250, the Czech texts' code page: the default on
//   Linux, which has no ANSI code page; the ANSI code page on Windows)
QString DecodeCodePage(QByteArrayView bytes);

// The decoder that kCodePageVariable names, or an invalid one.
QStringDecoder NamedCodePageDecoder();
