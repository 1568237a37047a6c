#pragma once
// Reading one content file whole, by the bare name the program asks for.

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
