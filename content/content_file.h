// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading one content file whole, by the bare name the program asks for.
// ReadContentFile and the message of a failure are shared
// (content_file.cpp); SystemFile, the system's own open, size and read with
// its reason texts, has one source file per system (content_file_posix.cpp,
// content_file_win.cpp).

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdint>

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

// A content file opened for reading through the system's own calls, closed
// when the object goes. Every failure throws EFOpenError for the name given
// to the constructor with the system's reason (RaiseOpenError).
class SystemFile {
  public:
    // Opens `fileName` read-only as the system resolves it: a bare name
    // against the working directory. A folder is refused as the system
    // words it: "Is a directory" (Linux), "Access is denied" (Windows).
    explicit SystemFile(const QString& fileName);
    ~SystemFile();
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    // The file's size in bytes now: 4296 for the design picture.
    qint64 Size() const;
    // Reads at most `count` bytes into `buffer` from where the last read
    // ended; fewer when the system gives fewer, 0 at the end of the file.
    qint64 Read(char* buffer, qint64 count);

  private:
    QString fileName_;
    std::intptr_t handle_;  // the descriptor or the handle
};
