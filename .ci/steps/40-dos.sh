#!/usr/bin/env bash
# step: the DOS build, checked in DOSBox against the virtual PC
set -euo pipefail
# The virtual PC's programs come from the README's build (an earlier step).
[ -x build/bin/cgademo ] || cmake --build build -j"$CI_JOBS"
cmake -S platform/dos -B build-dos >/dev/null
cmake --build build-dos -j"$CI_JOBS"
ls -l build-dos/dos
platform/dos/check-in-dosbox.sh build-dos build/bin
