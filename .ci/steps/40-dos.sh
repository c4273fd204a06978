#!/usr/bin/env bash
# step: the DOS build, checked in DOSBox against the virtual PC
set -euo pipefail
# The virtual PC's programs come from step 10's build/ (made here if this
# step runs alone).
[ -x build/bin/cgademo ] || { cmake -S . -B build >/dev/null && cmake --build build -j"${CI_JOBS:-$(nproc)}"; }
cmake -S platform/dos -B build-dos >/dev/null
cmake --build build-dos -j"$CI_JOBS"
ls -l build-dos/dos
platform/dos/check-in-dosbox.sh build-dos build/bin
