#!/usr/bin/env bash
# step: install into a temporary prefix; outside projects build against it (CMake package, pkg-config, subproject)
set -euo pipefail
jobs=${CI_JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B build >/dev/null
cmake --build build -j"$jobs" --target talvane_cga talvane_tandy talvane1 virtual_pc
cmake --install build --prefix "$work/prefix" >/dev/null
internals=$(find "$work/prefix/include" -name '*_internal.h' -o -name 'draw_state.h' -o -name '*table*.h')
if [ -n "$internals" ]; then
  echo "internal headers installed: $internals"
  exit 1
fi

# find_package(Talvane) and talvane_add_program, both builds.
cmake -S tests/install -B "$work/outside" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/outside" -j"$jobs"
"$work/outside/hello" --headless --quiet --out "$work/run" >"$work/stdout.txt"
grep -q "equipment 426d" "$work/stdout.txt"
test -s "$work/run/001-key.png" && test -s "$work/run/page-1.png"
"$work/outside/hello_tandy" --headless --quiet --out "$work/run-tandy" >/dev/null
grep -q '"mode": 9' "$work/run-tandy/001-key.json"  # TALVANE_TANDY chose the mode

# pkg-config, with a start file of the user's own.
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
# shellcheck disable=SC2046
g++ -o "$work/hello-pc" tests/install/hello.cpp tests/install/hello_start.cpp $(pkg-config --cflags --libs talvane-cga)
"$work/hello-pc" --headless --quiet --out "$work/run-pc" >/dev/null
cmp "$work/run/001-key.bin" "$work/run-pc/001-key.bin"

# The tree as a subproject: no tests or benchmarks unless asked.
cmake -S tests/install/subproject -B "$work/subproject" -DTALVANE_SOURCE="$PWD" >/dev/null
if cmake --build "$work/subproject" --target help | grep -qE 'program_tests|benchmark'; then
  echo "a subproject builds the tests or benchmarks"
  exit 1
fi
echo "installed package: CMake package, pkg-config and subproject builds run"
