// SPDX-License-Identifier: GPL-3.0-or-later
// ComputeShape for each shape on the dimensions pupils type: the formulas'
// extended steps and the two stores into doubles.
#include <benchmark/benchmark.h>

#include "calc/shapes.h"

namespace {

// The fields' start values, a pupil's decimals, and large and tiny values.
constexpr ShapeParameters kParameters[] = {
    {10, 10, 10, 10, 10, 10},
    {2.5, 0.125, 3.14, 12.75, 7.2, 0.5},
    {123456789, 987654321, 1e-7, 4.5e15, 1e100, 1e-160},
};

void Compute(benchmark::State& state, ShapeKind kind) {
    for (auto _ : state) {
        for (const ShapeParameters& parameters : kParameters) {
            benchmark::DoNotOptimize(ComputeShape(kind, parameters));
        }
    }
}

BENCHMARK_CAPTURE(Compute, rectangle, ShapeKind::Rectangle);
BENCHMARK_CAPTURE(Compute, triangle, ShapeKind::Triangle);
BENCHMARK_CAPTURE(Compute, trapezoid, ShapeKind::Trapezoid);
BENCHMARK_CAPTURE(Compute, circle, ShapeKind::Circle);

}  // namespace

BENCHMARK_MAIN();
