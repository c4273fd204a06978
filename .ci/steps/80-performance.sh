#!/usr/bin/env bash
# step: whole-run and drawing figures (printed, never failing on a time)
set -euo pipefail
# The build of the README's command (step 10's build/, made here if this
# step runs alone), optimised as a user builds it.
[ -x build/benchmarks/paper_benchmark ] || { cmake -S . -B build >/dev/null && cmake --build build -j"${CI_JOBS:-$(nproc)}"; }
python3 benchmarks/whole_run.py --build build --runs 5
build/benchmarks/paper_benchmark --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E "median|Benchmark" || true
