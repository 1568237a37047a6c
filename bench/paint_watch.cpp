// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint_watch.h"

#include <sys/resource.h>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// Measures a Qt program's start-up, and on request its idle cost, through an event filter on the
// application object. The filter first ticks off the awaited widgets as they are painted. Once
// none is left, StartedUp prints the time and peak memory, then either quits or switches the
// filter to counting paints until Finish prints the totals and quits.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakResidentKibibytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // From "VmHWM:    5120 kB" stol skips the blanks and stops at the unit, giving 5120.
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

QString NameOf(QObject* object) {
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

}  // namespace

long long RealtimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The application object becomes the parent and deletes the watch, so it must exist first.
PaintWatch::PaintWatch(QStringList names)
    : QObject(QCoreApplication::instance()), waitingFor_(std::move(names)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) {
        return false;
    }
    if (idle_) {
        const QString name = NameOf(watched);
        ++paints_[name];
        // Adds up the region's rectangles, not its bounding box: two separate 7 x 13 cells count
        // 182 pixels.
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) {
            paintedPixels_[name] += static_cast<long long>(r.width()) * r.height();
        }
        return false;
    }
    const auto* widget = static_cast<QWidget*>(watched);
    // An empty name in the list stands for any top-level window, whatever its object name.
    const QString name =
        widget->isWindow() && waitingFor_.contains(QString()) ? QString() : widget->objectName();
    // removeOne fails for a widget already ticked off, so repaints cannot start the timer twice.
    if (waitingFor_.removeOne(name) && waitingFor_.isEmpty()) {
        // After the paint event has been handled.
        QTimer::singleShot(0, this, [this] { StartedUp(); });
    }
    return false;
}

void PaintWatch::StartedUp() {
    std::printf("painted_ns=%lld peak_kib=%ld\n", RealtimeNanoseconds(), PeakResidentKibibytes());
    const int idleSeconds = qEnvironmentVariableIntValue("PROBE_IDLE_SECONDS");
    if (idleSeconds <= 0) {
        std::fflush(stdout);
        QCoreApplication::exit(0);
        return;
    }
    idle_ = true;
    cpuAtStart_ = ProcessorSeconds();
    QTimer::singleShot(idleSeconds * 1000, this, [this] { Finish(); });
}

void PaintWatch::Finish() {
    std::printf("idle_cpu_s=%.4f", ProcessorSeconds() - cpuAtStart_);
    for (const auto& [name, count] : paints_) {
        std::printf(" paints[%s]=%d pixels[%s]=%lld", qPrintable(name), count, qPrintable(name),
                    paintedPixels_[name]);
    }
    std::printf("\n");
    std::fflush(stdout);
    QCoreApplication::exit(0);
}
