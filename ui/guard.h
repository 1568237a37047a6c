// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every entry from Qt into the program's code (a slot, an event handler, the
// timer, a paint) runs its body through this guard. A failure ends the body
// at once and goes to the error report; it never unwinds through Qt's own
// frames, which are not written for exceptions.

#include <exception>
#include <functional>
#include <utility>

class QObject;

// The error report: called with the exception being handled and the object in
// whose event it was raised. The application installs it at start-up.
using ErrorReporter = std::function<void(std::exception_ptr error, QObject* sender)>;
void SetErrorReporter(ErrorReporter reporter);

// When a failure is reported: at once, or, for a paint handler, as soon as
// the paint has finished (a modal box must not open while a paint is under way).
enum class ReportTime { AtOnce, AfterPaint };

// Hands `error` to the installed reporter (or to the log when there is none).
void ReportError(std::exception_ptr error, QObject* sender,
                 ReportTime when = ReportTime::AtOnce) noexcept;

// `sender`, the object whose event runs the body, goes on to the reporter
// (TApplication::HandleException takes it), which does not read it.
template <class Body>
void Guarded(QObject* sender, Body&& body, ReportTime when = ReportTime::AtOnce) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        ReportError(std::current_exception(), sender, when);
    }
}
