#!/usr/bin/env bash
# step: install into a temporary prefix; outside projects build against it (CMake package natively, for the web and for DOS, pkg-config, subproject), checked in Chromium and DOSBox; the starter's test
set -euo pipefail
jobs=${CI_JOBS:-$(nproc)}
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cmake -S . -B build >/dev/null
cmake --build build -j"$jobs" --target talvane_cga talvane_tandy talvane1 virtual_pc capture_compare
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

# The same project for DOS and for the web, from the prefix alone.
prefix=$work/prefix
cmake -S tests/install -B "$work/outside-dos" -DCMAKE_TOOLCHAIN_FILE="$prefix/share/talvane/dos-toolchain.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/outside-dos" -j"$jobs" >/dev/null
test -s "$work/outside-dos/dos/HELLO.COM" && test -s "$work/outside-dos/dos/HELLO_TA.COM"
"$prefix/bin/talvane-check-dos" "$work/outside-dos" "$work/outside"
# ... and the check sees a difference: hello's DOS program against the Tandy one.
mkdir "$work/swapped" && ln -s "$work/outside/hello_tandy" "$work/swapped/hello"
if "$prefix/bin/talvane-check-dos" "$work/outside-dos" "$work/swapped" hello >"$work/swapped.txt"; then
  cat "$work/swapped.txt"
  echo "talvane-check-dos found no difference between two different programs"
  exit 1
fi
emcmake cmake -S tests/install -B "$work/outside-web" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
cmake --build "$work/outside-web" -j"$jobs" >/dev/null
grep -q '{name: "hello_tandy"' "$work/outside-web/site/programs.js"
for program in hello hello_tandy; do
  "$work/outside/$program" --headless --quiet --out "$work/captures/$program" >/dev/null
done
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 "$port" --directory "$work/outside-web/site" >"$work/http.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null; then break; fi
  sleep 0.1
done
node tests/web/browser_test.mjs --site "http://127.0.0.1:$port/" --captures "$work/captures"

# The starter: its test passes, and fails when one pixel of an expected screen changes.
cmake -S examples/starter -B "$work/starter" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/starter" -j"$jobs" >/dev/null
ctest --test-dir "$work/starter" --output-on-failure
cp -R examples/starter "$work/starter-changed"
node tests/install/change_one_pixel.mjs "$work/starter-changed/expected/001-key.png"
cmake -S "$work/starter-changed" -B "$work/starter-changed/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/starter-changed/build" -j"$jobs" >/dev/null
if ctest --test-dir "$work/starter-changed/build" >"$work/starter-changed.txt"; then
  echo "the starter's test passed with a changed pixel"
  exit 1
fi
grep -q "differ" "$work/starter-changed/build/Testing/Temporary/LastTest.log"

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
echo "installed package: native, web and DOS builds of an outside project agree; pkg-config, subproject and starter builds run"
