#!/usr/bin/env python3
"""How fast each program's whole headless run is: against the floor program, pair by pair.

    benchmarks/whole_run.py [--build DIR] [--runs N] [--against OTHER_BUILD] [--no-drawing]

Absolute times on a shared machine drift by half within an hour, so each
program is timed in pairs with a yardstick run just before or after it (the
order alternating), and the figure to read is the median of the pairs'
ratios. The yardstick is the floor program (benchmarks/floor/floor.cpp): one
process writing the same 55 files as a headless cgademo capture as cheaply
as the machine allows, without drawing anything; its inputs come from a
cgademo capture made first. Every run writes into a fresh folder.

Per program it prints, from N pairs (default 15): the median ratio to the
floor with the middle half of the ratios, the median wall times of the
program and of the floor, how many times faster than the PC's own time the
program runs, and its peak memory; with --against, the median ratio of each
program to the same program of another build, in pairs too. The machine's
load (the 1-minute average) is printed before and after. Then the drawing
benchmark's ratios, when it was built: each drawing through the library and
through pc::poke against storing the same bytes in the adapter directly
(medians of five repetitions).

Each run is started by measured_run (benchmarks/measure/measured_run.cpp),
which times it and reads its peak memory from outside: a child of this
Python would report Python's own memory as its peak.

Needs Python 3 only; the build's bin/ and benchmarks/ folders (the floor
program, dump_rows and measured_run are built with the benchmarks).

Exit status 1 only when a program fails; never because of a time.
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


# Set by main: the build's measured_run, which times a run and takes its
# peak memory from outside (a child of this Python would report Python's).
MEASURED_RUN = None


def run_once(command, out: pathlib.Path):
    """Wall seconds and peak resident kilobytes (None unknown) of one run writing into `out`, made fresh first."""
    if out.exists():
        shutil.rmtree(out)
    command = [str(part) for part in command]
    name = pathlib.Path(command[0]).name
    figures = out.parent / (out.name + ".measured")
    if MEASURED_RUN:
        command = [str(MEASURED_RUN), str(figures), *command]
    start = time.perf_counter()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    child.wait()
    wall, peak = time.perf_counter() - start, None
    if child.returncode != 0:
        raise RuntimeError(f"{name} exited with status {child.returncode}")
    if MEASURED_RUN:
        seconds, kilobytes = figures.read_text().split()
        wall, peak = float(seconds), int(kilobytes)
    return wall, peak


def headless(program: pathlib.Path, out: pathlib.Path):
    return [program, "--headless", "--quiet", "--out", out]


def virtual_seconds(out: pathlib.Path) -> float:
    """The virtual time at the end of the run, from its exit snapshot."""
    exits = sorted(out.glob("*-exit.json"))
    if not exits:
        return 0.0
    return float(json.loads(exits[-1].read_text())["time"])


def prepare_floor(build: pathlib.Path, scratch: pathlib.Path):
    """The floor program's command, its inputs made from a cgademo capture; None without it."""
    floor, dump_rows, cgademo = build / "benchmarks" / "floor", build / "benchmarks" / "dump_rows", build / "bin" / "cgademo"
    if not (floor.exists() and dump_rows.exists() and cgademo.exists()):
        return None
    capture = scratch / "floor-capture"
    run_once(headless(cgademo, capture), capture)
    screens = sorted(str(path) for path in capture.glob("[0-9][0-9][0-9]-*.png"))
    rows, files = scratch / "rows.bin", scratch / "files.txt"
    subprocess.run([str(dump_rows), str(rows), *screens], check=True)
    files.write_text("".join(f"{path.stat().st_size} {path.name}\n" for path in sorted(capture.iterdir())))
    return lambda out: [floor, out, rows, files]


def paired(first, second, pairs: int, scratch: pathlib.Path):
    """`pairs` runs of each command-maker, in turn (the order alternating): both lists of (wall, peak)."""
    a, b = [], []
    for i in range(pairs):
        order = [(first, a, scratch / "a"), (second, b, scratch / "b")]
        for make, results, out in (order if i % 2 == 0 else reversed(order)):
            results.append(run_once(make(out), out))
    return a, b


def quartiles(values):
    """The median and the middle half (first to third quartile)."""
    if len(values) < 4:
        return statistics.median(values), min(values), max(values)
    q1, q2, q3 = statistics.quantiles(values, n=4)
    return q2, q1, q3


def load_average() -> str:
    try:
        return f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} cores"
    except OSError:
        return "unknown"


def whole_runs(build: pathlib.Path, pairs: int, against: pathlib.Path | None) -> bool:
    bin_dir = build / "bin"
    ok = True
    with tempfile.TemporaryDirectory() as scratch_name:
        scratch = pathlib.Path(scratch_name)
        print(f"Machine load (1-minute average) before: {load_average()}")
        floor = prepare_floor(build, scratch)
        if floor is None:
            print("(the floor program is not built, with the benchmarks: times alone follow)")
        print(f"Whole headless runs against the floor program, {pairs} pairs each (ratio: median, middle half):")
        header = f"  {'program':10} {'x floor':>8} {'middle half':>13} {'median':>9} {'floor':>9} {'virtual':>9} {'x real time':>12} {'peak memory':>12}"
        if against:
            header += f" {'x ' + against.name:>14}"
        print(header)
        for name in listed_programs(bin_dir):
            program = bin_dir / name
            if not program.exists():
                print(f"  {name:10} not built")
                continue
            try:
                if floor:
                    mine, floors = paired(lambda out: headless(program, out), floor, pairs, scratch)
                else:
                    mine = [run_once(headless(program, scratch / "a"), scratch / "a") for _ in range(pairs)]
                    floors = None
                versus = None
                if against:
                    other = against / "bin" / name
                    if other.exists():
                        theirs, mine_again = paired(lambda out: headless(other, out), lambda out: headless(program, out),
                                                    pairs, scratch)
                        versus = statistics.median(m[0] / t[0] for m, t in zip(mine_again, theirs))
            except RuntimeError as failure:
                print(f"  {name:10} {failure}")
                ok = False
                continue
            median = statistics.median(wall for wall, _ in mine)
            if floors:
                ratio, low, high = quartiles([m[0] / f[0] for m, f in zip(mine, floors)])
                floor_median = statistics.median(wall for wall, _ in floors)
                against_floor = f"{ratio:7.2f}x {low:6.2f}-{high:5.2f}x"
                floor_time = f"{floor_median * 1000:6.1f} ms"
            else:
                against_floor, floor_time = f"{'-':>8} {'-':>13}", f"{'-':>9}"
            run_once(headless(program, scratch / "a"), scratch / "a")
            virtual = virtual_seconds(scratch / "a")
            peaks = [kb for _, kb in mine if kb is not None]
            peak = f"{max(peaks) / 1024:9.1f} MB" if peaks else f"{'-':>12}"
            pace = f"{virtual / median:11.0f}x" if virtual >= 0.1 else f"{'-':>12}"
            line = (f"  {name:10} {against_floor} {median * 1000:6.1f} ms {floor_time}"
                    f" {virtual:7.2f} s {pace} {peak}")
            if against:
                line += f" {versus:13.3f}x" if versus is not None else f" {'-':>14}"
            print(line)
        print(f"Machine load (1-minute average) after: {load_average()}")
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
    parser.add_argument("--runs", type=int, default=15, help="pairs of runs of each program (default: 15)")
    parser.add_argument("--against", help="another build folder: each program's ratio to the same program there")
    parser.add_argument("--no-drawing", action="store_true", help="skip the drawing benchmark")
    options = parser.parse_args()
    build = pathlib.Path(options.build)
    if not (build / "bin" / "programs.txt").is_file():
        print(f"whole_run.py: {build}/bin not found: build first (cmake --build {build})", file=sys.stderr)
        return 2
    against = pathlib.Path(options.against) if options.against else None
    if against and not (against / "bin").is_dir():
        print(f"whole_run.py: {against}/bin not found", file=sys.stderr)
        return 2
    global MEASURED_RUN
    helper = build / "benchmarks" / "measured_run"
    MEASURED_RUN = helper if helper.exists() else None
    if not MEASURED_RUN:
        print("(measured_run is not built, with the benchmarks: the times include starting each run, and peak memory is not known)")
    ok = whole_runs(build, max(1, options.runs), against)
    if not options.no_drawing:
        drawing_ratios(build / "benchmarks" / "drawing_benchmark")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
