#!/usr/bin/env bash
# step: the DOS build, checked in DOSBox against the virtual PC
set -euo pipefail
jobs=${CI_JOBS:-$(nproc)}
# The virtual PC's programs come from step 10's build/ (made here if this
# step runs alone).
[ -f build/bin/programs.txt ] || cmake -S . -B build >/dev/null
# shellcheck disable=SC2046
cmake --build build -j"$jobs" --target $(cut -f1 build/bin/programs.txt) userprog
cmake -S platform/dos -B build-dos >/dev/null
cmake --build build-dos -j"$jobs"
ls -l build-dos/dos
# shellcheck disable=SC2046
platform/dos/talvane-check-dos.sh build-dos build $(cut -f1 build/bin/programs.txt)
# The tests' program written as a user would: the lines where it tells what
# the DOS under it says of itself, its start and its clock are shown, not
# compared (DOSBox's is DOS 5.00, starts at the host's time, ignores a time
# set and takes 29 February 1985).
platform/dos/talvane-check-dos.sh --except '^(DOS version|started|set|today is) ' build-dos build userprog
