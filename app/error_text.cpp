#include "app/error_text.h"

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + u'.';
    }
    return message;
}

QString FatalErrorText(const QString& kind, const QString& module, quintptr address,
                       const QString& message) {
    const bool addStop = !message.isEmpty() && !message.endsWith(u'.');
    return QStringLiteral("Exception %1 in module %2 at %3.\r\n%4%5\r\n")
        .arg(kind, module, QStringLiteral("%1").arg(address, 8, 16, QChar(u'0')).toUpper(), message,
             addStop ? QStringLiteral(".") : QString());
}
