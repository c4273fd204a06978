#!/usr/bin/env bash
# step: runs broken on purpose, every capture they leave checked
set -euo pipefail
# Step 10's build/ (made here if this step runs alone). Signals at random
# moments, closed descriptors, full disks, a destroyed window and a killed
# X server; the seed it prints repeats a failing run's moments.
[ -x build/bin/long_run_program ] || { cmake -S . -B build >/dev/null && cmake --build build -j"${CI_JOBS:-$(nproc)}"; }
python3 tools/fault_injection.py build --rounds 30
