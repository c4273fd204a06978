#!/usr/bin/env bash
# step: tests under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTALVANE_SANITIZE=ON -DTALVANE_BENCHMARKS=OFF
cmake --build build-sanitize -j"$CI_JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$CI_JOBS"
