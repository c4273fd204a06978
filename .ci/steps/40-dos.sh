#!/usr/bin/env bash
# step: the DOS build, checked in DOSBox against the virtual PC
set -euo pipefail
jobs=${CI_JOBS:-$(nproc)}
# The virtual PC's programs come from step 10's build/ (made here if this
# step runs alone).
[ -f build/bin/programs.txt ] || cmake -S . -B build >/dev/null
# shellcheck disable=SC2046
cmake --build build -j"$jobs" --target $(cut -f1 build/bin/programs.txt)
cmake -S platform/dos -B build-dos >/dev/null
cmake --build build-dos -j"$jobs"
ls -l build-dos/dos
platform/dos/talvane-check-dos.sh build-dos build
