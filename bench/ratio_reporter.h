// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A console reporter that also keeps each benchmark's processor time per
// iteration (steadier than wall time on a busy machine), so a
// benchmark program can print ratios between its runs at the end.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Nanoseconds per iteration of the benchmark named `name`; 0 if it did not run.
    double NanosecondsPerIteration(const std::string& name) const;

    // Prints "label: <numerator>/<denominator> = ratio" and whether it meets
    // `goal`: ratio at most goal when atMost, at least goal otherwise.
    void PrintRatio(const std::string& label, const std::string& numerator,
                    const std::string& denominator, double goal, bool atMost) const;

  private:
    std::map<std::string, double> nanoseconds_;
};
