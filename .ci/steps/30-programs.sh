#!/usr/bin/env bash
# step: every program headless under the sanitizers and under valgrind
set -euo pipefail
# Step 20's build-sanitize/ and step 10's build/ (made here if this step
# runs alone; the sanitizer build only by its own step).
if [ ! -x build-sanitize/bin/cgademo ]; then
  echo "30-programs.sh needs the sanitizer build: run .ci/steps/20-sanitize.sh first" >&2
  exit 1
fi
[ -f build/bin/programs.txt ] || { cmake -S . -B build >/dev/null && cmake --build build -j"${CI_JOBS:-$(nproc)}"; }
programs=$(cut -f1 build/bin/programs.txt)
program_out=$(mktemp -d)
trap 'rm -rf "$program_out"' EXIT

for program in $programs; do
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-sanitize/bin/"$program" --headless --quiet --out "$program_out/sanitize-$program" >/dev/null
  echo "$program under the sanitizers: clean"
done
for program in $programs; do
  valgrind -q --error-exitcode=1 --leak-check=full \
    build/bin/"$program" --headless --quiet --out "$program_out/valgrind-$program" >/dev/null
  echo "$program under valgrind: clean"
done
