// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/error_text.h"

#include <new>

#include "calc/errors.h"

// Turns a caught error into a kind and a message, and messages into the texts of the error boxes.
QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + u'.';
    }
    return message;
}

QString FatalErrorText(const QString& kind, const QString& module, const QString& message) {
    // Differs from ErrorBoxText: "Failed!" gets a full stop here but not there, as '!' is below
    // U+002E.
    const bool addStop = !message.isEmpty() && !message.endsWith(u'.');
    // One call fills all four places in a single pass, so a "%1" inside the message stays as it
    // is.
    return QStringLiteral("Exception %1 in module %2 at 00000000.\r\n%3%4\r\n")
        .arg(kind, module, message, addStop ? QStringLiteral(".") : QString());
}

namespace {

ErrorDescription Describe(const Exception& e) {
    return {QString::fromLatin1(e.ClassName()), QString::fromStdU16String(e.Message())};
}

}  // namespace

ErrorDescription DescribeError(std::exception_ptr error) {
    try {
        // Needs a non-null error; bad_alloc must be caught before std::exception, its base.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return Describe(e);
    } catch (const std::bad_alloc&) {
        return Describe(OutOfMemory());
    } catch (const std::exception& e) {
        return {QStringLiteral("Exception"), QString::fromUtf8(e.what())};
    } catch (...) {
        return {QStringLiteral("Exception"), QStringLiteral("Unknown error")};
    }
}
