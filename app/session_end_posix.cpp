// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace {

// A signal handler may only write to a pipe; the event loop reads it.
int sessionEndPipe[2] = {-1, -1};

void OnSessionEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(sessionEndPipe[1], &byte, 1);
}

}  // namespace

void WatchSessionEnd(QObject* context, std::function<void()> ended) {
    if (sessionEndPipe[0] < 0 && ::pipe2(sessionEndPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(sessionEndPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [ended = std::move(ended)] {
        // Read, so that the notice is taken once.
        char bytes[16];
        while (::read(sessionEndPipe[0], bytes, sizeof bytes) > 0) {
        }
        ended();
    });
    struct sigaction action {};
    action.sa_handler = OnSessionEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}
