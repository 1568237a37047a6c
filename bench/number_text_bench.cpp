// SPDX-License-Identifier: GPL-3.0-or-later
// The number conversion against the C library and std::to_chars on the same
// inputs. Each iteration converts a whole group of inputs, one group per kind
// of text or value; the ratios at the end compare time per iteration, and
// ParseNumber is held to five times strtold's speed on every kind.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "calc/utf.h"
#include "ratio_reporter.h"

namespace {

// Times the program's number parser and formatter against the C library and std::to_chars on
// shared groups of inputs. main registers one benchmark for each pairing of function and group,
// runs them through a RatioReporter and then asks that reporter for ratios by benchmark name. The
// names built for the ratios must therefore match the registered ones letter for letter. The
// benchmarks hold pointers into the function-local static groups, which stay in place until the
// program ends.
struct TextGroup {
    const char* name;
    std::vector<std::string> texts;
};

const std::vector<TextGroup>& TextGroups() {
    static const std::vector<TextGroup> groups = {
        {"short_integers", {"10", "7", "250", "3", "42", "1000", "99", "12"}},
        {"decimals", {"2.5", "0.125", "3.14", "12.75", "0.5", "7.2", "100.01", "6.25"}},
        {"long_digits",
         {"123456789012345", "1234567890123456789", "0.333333333333333", "62.8318530717959",
          "314.159265358979", "9007199254740993", "0.1234567890123456", "98765.4321098765"}},
        {"exponents",
         {"1.5e-7", "6.02214076e23", "1e300", "2.5E-10", "1e-320", "9.81e2", "3e15", "1.7e308"}},
    };
    return groups;
}

struct ValueGroup {
    const char* name;
    std::vector<double> values;
};

// The last two groups reach the limits of a double: 4.94e-324 is the smallest positive one,
// 1.797e308 the largest finite one.
const std::vector<ValueGroup>& ValueGroups() {
    static const std::vector<ValueGroup> groups = {
        {"small_integers", {40, 100, 7, 30, 50, 12, 1, 250}},
        {"fifteen_digits",
         {62.83185307179586, 314.1592653589793, 1.0 / 3.0, 2.0 / 3.0, 100.0 / 3.0,
          43.982297150257104, 0.7853981633974483, 0.30000000000000004}},
        {"tiny",
         {1.5e-7, 4.9406564584124654e-324, 3.14176344190449e-320, 1e-5, 2.5e-10, 6.28e-200, 1e-300,
          0.00012345}},
        {"huge",
         {1e30, 1.7976931348623157e308, 1.2193263111263526e17, 4e15, 1e300, 6.02214076e23, 1e200,
          9e18}},
    };
    return groups;
}

// Called before the timed loop, so ParseOurs measures parsing without the change of encoding.
std::vector<std::u16string> Utf16(const std::vector<std::string>& texts) {
    std::vector<std::u16string> out;
    for (const std::string& text : texts) {
        out.push_back(FromUtf8(text));
    }
    return out;
}

void ParseOurs(benchmark::State& state, const TextGroup* group) {
    const std::vector<std::u16string> texts = Utf16(group->texts);
    // The texts are written with a point, so the separator is fixed here and the user's settings
    // cannot alter the result.
    const NumberFormat format{u'.'};
    for (auto _ : state) {
        for (const std::u16string& text : texts) {
            // Keeps the compiler from dropping a call whose result nothing reads.
            benchmark::DoNotOptimize(ParseNumber(text, format));
        }
    }
}

void ParseStrtold(benchmark::State& state, const TextGroup* group) {
    for (auto _ : state) {
        for (const std::string& text : group->texts) {
            benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
        }
    }
}

// The widening to Extended is timed too, much as FormatSnprintf times its cast to long double;
// FormatToChars takes the double as it is.
void FormatOurs(benchmark::State& state, const ValueGroup* group) {
    const NumberFormat format{u'.'};
    for (auto _ : state) {
        for (double value : group->values) {
            benchmark::DoNotOptimize(FormatNumber(Extended::FromDouble(value), format));
        }
    }
}

void FormatSnprintf(benchmark::State& state, const ValueGroup* group) {
    char buffer[64];
    for (auto _ : state) {
        for (double value : group->values) {
            // Fifteen significant digits, trailing zeros dropped: 1.0 / 3.0 gives
            // 0.333333333333333 and 40 gives 40. Sign, point and exponent added, that stays far
            // below 64 characters.
            std::snprintf(buffer, sizeof buffer, "%.15Lg", static_cast<long double>(value));
            benchmark::DoNotOptimize(buffer);
        }
    }
}

void FormatToChars(benchmark::State& state, const ValueGroup* group) {
    char buffer[64];
    for (auto _ : state) {
        for (double value : group->values) {
            // The general format with precision 15 follows the same rules as %.15g. to_chars
            // writes no terminating zero, so result.ptr is the only mark of where the text ends.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                              std::chars_format::general, 15);
            benchmark::DoNotOptimize(result.ptr);
            benchmark::DoNotOptimize(buffer);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The loop variable must be a reference: the address of a copy would dangle by the time the
    // benchmarks run.
    for (const TextGroup& group : TextGroups()) {
        benchmark::RegisterBenchmark((std::string("Parse/ParseNumber/") + group.name).c_str(),
                                     ParseOurs, &group);
        benchmark::RegisterBenchmark((std::string("Parse/strtold/") + group.name).c_str(),
                                     ParseStrtold, &group);
    }
    for (const ValueGroup& group : ValueGroups()) {
        benchmark::RegisterBenchmark((std::string("Format/FormatNumber/") + group.name).c_str(),
                                     FormatOurs, &group);
        benchmark::RegisterBenchmark((std::string("Format/snprintf/") + group.name).c_str(),
                                     FormatSnprintf, &group);
        benchmark::RegisterBenchmark((std::string("Format/to_chars/") + group.name).c_str(),
                                     FormatToChars, &group);
    }
    // Takes the library's own flags, such as --benchmark_filter, out of argv; it has to come
    // before the run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (time of the other / time of ours, except where noted):\n");
    for (const TextGroup& group : TextGroups()) {
        const std::string name = group.name;
        // The other's time is divided by ours: 40 ns for strtold against 8 ns for ParseNumber
        // gives 5.0, just the limit passed here.
        reporter.PrintRatio("strtold / ParseNumber, " + name, "Parse/strtold/" + name,
                            "Parse/ParseNumber/" + name, 5.0, false);
    }
    for (const ValueGroup& group : ValueGroups()) {
        const std::string name = group.name;
        reporter.PrintRatio("snprintf / FormatNumber, " + name, "Format/snprintf/" + name,
                            "Format/FormatNumber/" + name, 3.0, false);
        // Here our time is on top, so a smaller ratio is better for FormatNumber, and the last
        // argument turns to true.
        reporter.PrintRatio("FormatNumber / to_chars, " + name, "Format/FormatNumber/" + name,
                            "Format/to_chars/" + name, 1.5, true);
    }
    benchmark::Shutdown();
    return 0;
}
