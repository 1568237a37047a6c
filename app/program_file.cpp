// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_file.h"

#include <QCoreApplication>

// Qt finds the path of the running executable, once the application object exists.
QString ProgramFilePath() {
    return QCoreApplication::applicationFilePath();
}
