#!/usr/bin/env bash
# step: every program headless under the sanitizers and under valgrind
set -euo pipefail
# The programs the build lists (an earlier step's build/ and build-sanitize/).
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
