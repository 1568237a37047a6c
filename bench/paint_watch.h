// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches a program's windows for the benchmarks: tells when the given
// widgets have all been painted once, then optionally counts every paint
// event and the processor time over an idle spell. Prints one line of
// "key=value" pairs and ends the program.
//
// Environment: PROBE_IDLE_SECONDS (default 0: end at the first full paint).

#include <QObject>
#include <QStringList>
#include <map>

class PaintWatch : public QObject {
  public:
    // `names`: object names of the widgets whose first paint completes the
    // start-up ("" for any top-level window).
    explicit PaintWatch(QStringList names);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StartedUp();
    void Finish();

    QStringList waitingFor_;
    bool idle_ = false;
    double cpuAtStart_ = 0;
    std::map<QString, int> paints_;
    std::map<QString, long long> paintedPixels_;
};

// Nanoseconds of the realtime clock, which the benchmark driver compares with
// its own reading taken just before it started the program.
long long RealtimeNanoseconds();
