// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder made the working directory for the life of one test.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <stdexcept>

class ScratchDirectory {
  public:
    ScratchDirectory() : previous_(QDir::currentPath()) {
        if (!folder_.isValid() || !QDir::setCurrent(folder_.path())) {
            throw std::runtime_error("cannot make a scratch working directory");
        }
    }
    ~ScratchDirectory() { QDir::setCurrent(previous_); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The folder as the system names it (no symbolic links).
    QString Path() const { return QDir(folder_.path()).canonicalPath(); }

    // Writes `name` (relative to the folder) with exactly `bytes`.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(QDir(folder_.path()).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            throw std::runtime_error("cannot write a fixture file");
        }
    }

  private:
    QString previous_;
    QTemporaryDir folder_;
};
