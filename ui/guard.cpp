#include "ui/guard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtDebug>

#include "calc/errors.h"

namespace {

ErrorReporter& Reporter() {
    static ErrorReporter reporter;
    return reporter;
}

}  // namespace

void SetErrorReporter(ErrorReporter reporter) {
    Reporter() = std::move(reporter);
}

void ReportError(std::exception_ptr error, QObject* sender) noexcept {
    try {
        if (Reporter()) {
            Reporter()(error, sender);
            return;
        }
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Unreported error: %s", e.what());
    } catch (...) {
        qWarning("Unreported error");
    }
}

void ReportErrorAfterPaint(std::exception_ptr error, QObject* sender) noexcept {
    try {
        QPointer<QObject> guardedSender(sender);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [error, guardedSender] { ReportError(error, guardedSender.data()); },
            Qt::QueuedConnection);
    } catch (...) {
        qWarning("Could not report an error raised while painting");
    }
}
