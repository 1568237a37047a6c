// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtDebug>

namespace {

// Passes a caught exception to the installed reporter, or to Qt's log when none is installed.
// ReportError chooses between calling ReportNow directly and queueing it on the application's
// event loop; neither lets an exception out.
ErrorReporter& Reporter() {
    static ErrorReporter reporter;
    return reporter;
}

void ReportNow(std::exception_ptr error, QObject* sender) noexcept {
    try {
        if (Reporter()) {
            Reporter()(error, sender);
            return;
        }
        // Rethrown only to reach its what() text; an exception from the reporter itself also ends
        // in these handlers.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Unreported error: %s", e.what());
    } catch (...) {
        qWarning("Unreported error");
    }
}

}  // namespace

void SetErrorReporter(ErrorReporter reporter) {
    Reporter() = std::move(reporter);
}

void ReportError(std::exception_ptr error, QObject* sender, ReportTime when) noexcept {
    if (when == ReportTime::AtOnce) {
        ReportNow(error, sender);
        return;
    }
    try {
        // The sender may be destroyed before the queued call runs; the reporter then gets null.
        QPointer<QObject> guardedSender(sender);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [error, guardedSender] { ReportNow(error, guardedSender.data()); },
            Qt::QueuedConnection);
    } catch (...) {
        qWarning("Could not report an error raised while painting");
    }
}
