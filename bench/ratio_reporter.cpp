// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratio_reporter.h"

#include <cstdio>

// Stores each time under the benchmark's full name, the key PrintRatio looks up later, so the runs
// must come before the ratios.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregates such as a mean are passed over; with repetitions under one name, the last
        // one's time stays.
        if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
            // Converts from the run's own unit: 2.5 ms becomes 2.5 * 1e9 / 1e3 = 2500000 ns.
            nanoseconds_[run.benchmark_name()] =
                run.GetAdjustedCPUTime() *
                benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::NanosecondsPerIteration(const std::string& name) const {
    const auto found = nanoseconds_.find(name);
    return found == nanoseconds_.end() ? 0 : found->second;
}

void RatioReporter::PrintRatio(const std::string& label, const std::string& numerator,
                               const std::string& denominator, double goal, bool atMost) const {
    const double top = NanosecondsPerIteration(numerator),
                 bottom = NanosecondsPerIteration(denominator);
    // A name without a stored time gives 0, which must not reach the division.
    if (top <= 0 || bottom <= 0) {
        std::printf("%-44s not measured\n", label.c_str());
        return;
    }
    const double ratio = top / bottom;
    // A ratio equal to the goal meets it in both directions.
    const bool met = atMost ? ratio <= goal : ratio >= goal;
    std::printf("%-44s %8.2f  (goal %s %.2f: %s)\n", label.c_str(), ratio,
                atMost ? "<=" : ">=", goal, met ? "met" : "MISSED");
}
