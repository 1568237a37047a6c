#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The two extended arithmetics side by side in one run: the number text and
ComputeShape benchmarks built on the software arithmetic and on the x87, run
in turn; processor time per iteration, the best of the rounds. The build's
own arithmetic (GEOMETRIE_EXTENDED) is in the plain programs, the other one
in those named with its suffix.

Usage: extended_comparison.py BUILD_DIR [--rounds N]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile


def run(program, min_time):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([program, f"--benchmark_out={out.name}", "--benchmark_out_format=json",
                        f"--benchmark_min_time={min_time}"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        report = json.load(out)
    return {b["name"]: b["cpu_time"] for b in report["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--min-time", type=float, default=0.2)
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench")
    with open(os.path.join(args.build, "CMakeCache.txt")) as cache:
        own = next(line.split("=", 1)[1].strip() for line in cache
                   if line.startswith("GEOMETRIE_EXTENDED:"))
    other = "x87" if own == "software" else "software"
    pairs = []
    for name in ("number_text_bench", "compute_shape_bench"):
        programs = {own: os.path.join(bench, name), other: os.path.join(bench, f"{name}_{other}")}
        if not os.path.exists(programs[other]):
            sys.exit(f"{programs[other]} is missing: the comparison needs a processor with an x87")
        pairs.append((programs["x87"], programs["software"]))
    print(f"{'benchmark':44} {'x87 ns':>10} {'software ns':>12} {'software/x87':>13}")
    for x87, software in pairs:
        best = {x87: {}, software: {}}
        for _ in range(args.rounds):
            for program in (x87, software):
                for name, time in run(program, args.min_time).items():
                    best[program][name] = min(time, best[program].get(name, time))
        for name in best[x87]:
            if "ParseNumber" not in name and "FormatNumber" not in name and "Compute" not in name:
                continue  # the C library's and the standard library's rows
            a, b = best[x87][name], best[software][name]
            print(f"{name:44} {a:10.1f} {b:12.1f} {b / a:13.2f}")


if __name__ == "__main__":
    main()
