#!/usr/bin/env bash
# step: the web site: built with emscripten, its graphics tests under Node, the five programs in headless Chromium against the headless capture, the page at desktop and phone sizes, its fast mode timed against the native run, and a run's shared video played there
set -euo pipefail
jobs=${CI_JOBS:-$(nproc)}

emcmake cmake -S . -B build-web >/dev/null
cmake --build build-web -j"$jobs"
ctest --test-dir build-web --output-on-failure

# What the page must show and play: the native headless capture of each program.
# (the README's build/, made here when an earlier step has not).
[ -f build/bin/programs.txt ] || cmake -S . -B build >/dev/null
programs=$(cut -f1 build/bin/programs.txt)
# shellcheck disable=SC2086
cmake --build build -j"$jobs" --target $programs
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
for program in $programs; do
  "build/bin/$program" --headless --quiet --out "$work/$program" >/dev/null
done

# Node and npm: the machine's own where it has them, else Debian's.
if ! command -v npm >/dev/null 2>&1; then
  echo "npm is missing: installing Debian's nodejs and npm"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
fi
echo "Node $(node --version) ($(command -v node)), npm $(npm --version)"

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

# The site as a user serves it.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 "$port" --directory build-web/site >"$work/http.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null; then break; fi
  sleep 0.1
done

# shellcheck disable=SC2086
node tests/web/browser_test.mjs --site "http://127.0.0.1:$port/" --captures "$work" --native build/bin --folder build-web/site $programs

# A run's video in the form to share plays in the browser.
build/bin/sysinfo --headless --quiet --out "$work/video" --video "$work/video/run.webm" >/dev/null
node tests/web/video_plays.mjs "$work/video/run.webm"
