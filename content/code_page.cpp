// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/code_page.h"

// Reads the variable anew at each call; unset and empty alike make callers fall back.
QStringDecoder NamedCodePageDecoder() {
    const QByteArray name = qgetenv(kCodePageVariable);
    if (name.isEmpty()) {
        return QStringDecoder();
    }
    return QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
}
