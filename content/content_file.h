// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading one content file whole, by the bare name the program asks for.
// ReadContentFile has one source file per system (content_file_posix.cpp,
// content_file_win.cpp); the message of a failure is shared.

#include <QByteArray>
#include <QString>

// The whole content of `fileName`, read in one piece. The name goes to the
// system's open unchanged, so a bare name is resolved against the working
// directory at the moment of the call and no other folder is tried. The file
// is closed again before this returns, whatever happens.
//   "uvod.txt" in the working directory -> its bytes
//   an empty file -> empty bytes
// Throws EFOpenError "Cannot open file "%s". %s" with the name made absolute
// against the working directory and the system's reason (see
// TrimReasonText) when the file cannot be opened or read, a folder
// included ("Is a directory"); EOutOfMemory "Out of memory" when its bytes
// cannot be held.
QByteArray ReadContentFile(const QString& fileName);

// A system reason text without its trailing full stops, blanks and control
// characters, as it goes into a message:
//   "No such file or directory" -> unchanged
//   "Access is denied. \r\n" -> "Access is denied"
QString TrimReasonText(QString reason);

// Throws EFOpenError "Cannot open file "<full path>". <reason>" for
// `fileName` made absolute against the working directory and the system's
// reason text trimmed (TrimReasonText):
//   "M1.txt", "No such file or directory"
//     -> Cannot open file "/home/u/geometrie/M1.txt". No such file or directory
[[noreturn]] void RaiseOpenError(const QString& fileName, const QString& reason);
