#!/usr/bin/env bash
# step: the extended arithmetic's tests on 32-bit x86 (no native 128-bit product; long double still the x87's)
set -euo pipefail
out=build-extended-32
gtest=/usr/src/googletest/googletest
mkdir -p "$out"
flags=(-m32 -std=c++20 -O2 -Wall -Wextra -I. -I"$gtest/include" -I"$gtest")
pids=()
for source in "$gtest/src/gtest-all.cc" "$gtest/src/gtest_main.cc" tests/graphics/math/*.cpp; do
  g++ "${flags[@]}" -c "$source" -o "$out/$(basename "$source").o" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
g++ -m32 "$out"/*.o -o "$out/extended_tests" -pthread
"$out/extended_tests"
