// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session_end.h"

#include <windows.h>

#include <QCoreApplication>
#include <QPointer>

#include "app/native_events_win.h"

namespace {

// The system asks every top-level window whether the session may end
// (WM_QUERYENDSESSION, answered yes) and then tells it that it ends
// (WM_ENDSESSION with wParam TRUE). The system may kill the process as soon
// as that message has been answered, which would leave no exit code of the
// program's choosing, so the program ends there, with 0.
class EndSessionFilter : public QAbstractNativeEventFilter {
  public:
    EndSessionFilter(QObject* context, std::function<void()> ended)
        : context_(context), ended_(std::move(ended)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        if (eventType != "windows_generic_MSG" || context_ == nullptr) {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        // Messages the event loop takes from the thread's queue come without
        // a place for the answer.
        if (msg->message == WM_QUERYENDSESSION) {
            if (result != nullptr) {
                *result = TRUE;
            }
            return true;
        }
        if (msg->message == WM_ENDSESSION && msg->wParam != FALSE) {
            ended_();
            ::ExitProcess(0);
        }
        return false;
    }

  private:
    QPointer<QObject> context_;
    std::function<void()> ended_;
};

}  // namespace

void WatchSessionEnd(QObject* context, std::function<void()> ended) {
    InstallNativeEventFilter(context, new EndSessionFilter(context, std::move(ended)));
}
