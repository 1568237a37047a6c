#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up time, peak memory and idle cost of the program against a minimal
Qt Widgets window, measured side by side in one run.

Usage: window_benchmarks.py BUILD_DIR DATA_DIR [--runs N] [--idle SECONDS]

Start-up is the time from just before the process is started to the end of
its first full paint (the program: picture decoded and drawn, lesson text in
the panel). Runs alternate between the two programs; medians are compared.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(program, cwd, env, idle=0):
    env = dict(env, PROBE_IDLE_SECONDS=str(idle))
    started = time.time_ns()
    out = subprocess.run([program], cwd=cwd, env=env, capture_output=True, text=True, timeout=60 + idle)
    values = {}
    for line in out.stdout.splitlines():
        for pair in line.split():
            key, _, value = pair.partition("=")
            values[key] = value
    if "painted_ns" not in values:
        sys.exit(f"{program} printed no measurement:\n{out.stdout}\n{out.stderr}")
    values["startup_ms"] = (int(values["painted_ns"]) - started) / 1e6
    return values


def compare_startup(label, probe, minimal, cwd, env, runs):
    """Runs the program, the empty window and the window with one line of
    text in turn; compares medians."""
    text_env = dict(env, MINIMAL_WINDOW_TEXT="Výpočet obvodu a obsahu")
    times = {"program": [], "empty window": [], "window with text": []}
    peaks = {name: [] for name in times}
    for _ in range(runs):
        for name, program, program_env in (("program", probe, env), ("empty window", minimal, env),
                                           ("window with text", minimal, text_env)):
            values = run_once(program, cwd, program_env)
            times[name].append(values["startup_ms"])
            peaks[name].append(int(values["peak_kib"]) / 1024)
    ours, ours_mib = statistics.median(times["program"]), statistics.median(peaks["program"])
    for yardstick in ("empty window", "window with text"):
        t, mib = statistics.median(times[yardstick]), statistics.median(peaks[yardstick])
        ratio, extra = ours / t, ours_mib - mib
        goals = yardstick == "empty window"
        print(f"{label}: start-up {ours:.1f} ms vs {yardstick} {t:.1f} ms: ratio {ratio:.3f}"
              + (f" (goal <= 1.10: {'met' if ratio <= 1.10 else 'MISSED'})" if goals else ""))
        print(f"{label}: peak resident memory {ours_mib:.1f} MiB vs {yardstick} {mib:.1f} MiB: {extra:+.2f} MiB"
              + (f" (goal <= +5 MiB: {'met' if extra <= 5 else 'MISSED'})" if goals else ""))


def compare_idle(label, probe, minimal, cwd, env, seconds):
    a = run_once(probe, cwd, env, seconds)
    b = run_once(minimal, cwd, env, seconds)
    c = run_once(minimal, cwd, dict(env, MINIMAL_WINDOW_TICK="1"), seconds)
    for name, values in (("program", a), ("minimal window", b), ("minimal window repainting a cell every 100 ms", c)):
        cpu = float(values["idle_cpu_s"])
        share = 100 * cpu / seconds
        paints = {k[7:-1]: v for k, v in values.items() if k.startswith("paints[")}
        pixels = {k[7:-1]: v for k, v in values.items() if k.startswith("pixels[")}
        print(f"{label}: {name} idle {seconds} s: {cpu * 1000:.1f} ms processor time = {share:.3f} % of one core"
              + (f" (goal < 0.2 %: {'met' if share < 0.2 else 'MISSED'})" if name == "program" else ""))
        for widget in sorted(paints):
            print(f"    paint events {widget}: {paints[widget]}, painted pixels {pixels[widget]}")


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        display += chunk
    os.close(read)
    display = display.decode().strip()
    return xvfb, ":" + display


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("data")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--idle", type=int, default=30)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "startup_probe")
    minimal = os.path.join(build, "bench", "minimal_window")
    with tempfile.TemporaryDirectory() as cwd:
        for name in os.listdir(args.data):
            shutil.copy(os.path.join(args.data, name), cwd)
        runtime = tempfile.mkdtemp()
        os.chmod(runtime, 0o700)
        base = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        offscreen = dict(base, QT_QPA_PLATFORM="offscreen")
        compare_startup("offscreen", probe, minimal, cwd, offscreen, args.runs)
        xvfb, display = start_xvfb()
        try:
            compare_startup("Xvfb", probe, minimal, cwd, dict(base, QT_QPA_PLATFORM="xcb", DISPLAY=display),
                            args.runs)
        finally:
            xvfb.terminate()
            xvfb.wait()
        compare_idle("offscreen", probe, minimal, cwd, offscreen, args.idle)
        shutil.rmtree(runtime)


if __name__ == "__main__":
    main()
