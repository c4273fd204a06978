#!/usr/bin/env python3
"""How fast each program's whole headless run is, against its virtual time.

    benchmarks/whole_run.py [--build DIR] [--runs N] [--no-drawing]

Runs every program headless (`--headless --quiet --out` a fresh folder) N
times (default 9) and prints, per program: the median wall time with the
fastest and slowest run, how many times faster than the PC's own time that
is (virtual time / median wall time), and the peak memory of the slowest
run. Then the drawing benchmark's ratios, when it was built: each drawing
through the library and through pc::poke against storing the same bytes in
the adapter directly (medians of five repetitions).

Needs Python 3 only; the build's bin/ and benchmarks/ folders.

Timings on a busy machine vary: the median of several runs is the figure to
read. Exit status 1 only when a program fails; never because of a time.
"""
import argparse
import json
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time



def listed_programs(bin_dir: pathlib.Path):
    """The programs the build lists in bin/programs.txt (name first on each line)."""
    lines = (bin_dir / "programs.txt").read_text().splitlines()
    return [line.split("\t")[0] for line in lines if line]


def run_once(program: pathlib.Path, out: pathlib.Path):
    """Wall seconds and peak resident kilobytes of one headless run."""
    if out.exists():
        shutil.rmtree(out)
    start = time.perf_counter()
    child = subprocess.Popen([str(program), "--headless", "--quiet", "--out", str(out)],
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise RuntimeError(f"{program.name} exited with status {child.returncode}")
    return wall, usage.ru_maxrss


def virtual_seconds(out: pathlib.Path) -> float:
    """The virtual time at the end of the run, from its exit snapshot."""
    exits = sorted(out.glob("*-exit.json"))
    if not exits:
        return 0.0
    return float(json.loads(exits[-1].read_text())["time"])


def whole_runs(bin_dir: pathlib.Path, runs: int) -> bool:
    print(f"Whole headless runs, {runs} each (median, fastest-slowest):")
    print(f"  {'program':10} {'median':>9} {'spread':>17} {'virtual':>9} {'x real time':>12} {'peak memory':>12}")
    ok = True
    with tempfile.TemporaryDirectory() as scratch:
        for name in listed_programs(bin_dir):
            program = bin_dir / name
            if not program.exists():
                print(f"  {name:10} not built")
                continue
            out = pathlib.Path(scratch) / name
            try:
                results = [run_once(program, out) for _ in range(runs)]
            except RuntimeError as failure:
                print(f"  {name:10} {failure}")
                ok = False
                continue
            walls = [wall for wall, _ in results]
            median = statistics.median(walls)
            virtual = virtual_seconds(out)
            peak_mb = max(kb for _, kb in results) / 1024
            pace = f"{virtual / median:11.0f}x" if virtual >= 0.1 else f"{'-':>12}"
            print(f"  {name:10} {median * 1000:7.1f} ms {min(walls) * 1000:7.1f}-{max(walls) * 1000:5.1f} ms"
                  f" {virtual:7.2f} s {pace} {peak_mb:9.1f} MB")
    return ok


def drawing_ratios(benchmark: pathlib.Path):
    if not benchmark.exists():
        print("\n(drawing benchmark not built: Google Benchmark missing)")
        return
    result = subprocess.run([str(benchmark), "--benchmark_format=json", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true"],
                            capture_output=True, text=True, check=True)
    medians = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry["real_time"]
    drawings = list(dict.fromkeys(name.split("/")[0] for name in medians))
    print("\nDrawing benchmark (median ns a drawing; ratios against storing the bytes directly):")
    print(f"  {'drawing':16} {'library':>10} {'poke':>9} {'adapter':>9} {'poke/adapter':>13} {'library/adapter':>16}")
    for drawing in drawings:
        library, poke, adapter = (medians.get(f"{drawing}/{row}") for row in ("library", "poke", "adapter"))
        if not (library and poke and adapter):
            continue
        print(f"  {drawing:16} {library:10.0f} {poke:9.0f} {adapter:9.0f} {poke / adapter:12.2f}x {library / adapter:15.1f}x")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--runs", type=int, default=9, help="runs of each program (default: 9)")
    parser.add_argument("--no-drawing", action="store_true", help="skip the drawing benchmark")
    options = parser.parse_args()
    build = pathlib.Path(options.build)
    if not (build / "bin" / "programs.txt").is_file():
        print(f"whole_run.py: {build}/bin not found: build first (cmake --build {build})", file=sys.stderr)
        return 2
    ok = whole_runs(build / "bin", max(1, options.runs))
    if not options.no_drawing:
        drawing_ratios(build / "benchmarks" / "drawing_benchmark")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
