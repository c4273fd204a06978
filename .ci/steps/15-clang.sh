#!/usr/bin/env bash
# step: clang build with warnings as errors, and its tests
# At -O1 and without the benchmarks, to keep the step short on two cores.
set -euo pipefail
cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 \
  -DTALVANE_WARNINGS_AS_ERRORS=ON -DTALVANE_BENCHMARKS=OFF
cmake --build build-clang -j"$CI_JOBS"
ctest --test-dir build-clang --output-on-failure -j"$CI_JOBS"
