#!/usr/bin/env bash
# Checks run-in-dosbox.sh without starting DOSBox: the configuration it
# writes for each machine and option, and its refusals, through --print-conf.
set -uo pipefail
script=$(cd "$(dirname "$0")/../../../platform/dos" && pwd)/run-in-dosbox.sh
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir -p "$work/with space" "$work/quote\"d" "$work/per%cent"
for folder in "$work" "$work/with space" "$work/quote\"d" "$work/per%cent"; do
  : >"$folder/CGADEMO.COM"
  : >"$folder/tandemo.com"
done
: >"$work/TOOLONGNAME.COM"
: >"$work/README.TXT"
failures=0

# check STATUS TEXT ARG...: the exit status, and TEXT found in what it printed.
check() {
  local want=$1 text=$2 got output
  shift 2
  output=$("$script" "$@" 2>&1) && got=0 || got=$?
  if [ "$got" -ne "$want" ] || [[ $output != *"$text"* ]]; then
    echo "FAILED: run-in-dosbox.sh $* gave $got, wanted $want and '$text'; it printed:"
    sed 's/^/    /' <<<"$output"
    failures=$((failures + 1))
  fi
}

nl=$'\n'
check 0 "machine=cga${nl}[cpu]${nl}core=normal${nl}cycles=fixed 290" --print-conf "$work/CGADEMO.COM"
check 0 "mount c \"$work/with space\"${nl}c:${nl}CGADEMO${nl}exit" --print-conf "$work/with space/CGADEMO.COM"
check 0 "machine=tandy${nl}[cpu]${nl}core=normal${nl}cycles=fixed 280" --print-conf "$work/tandemo.com"
check 0 "${nl}TANDEMO${nl}exit" --print-conf "$work/tandemo.com"
check 0 "machine=cga${nl}[cpu]${nl}core=normal${nl}cycles=fixed 290" --print-conf --machine cga "$work/tandemo.com"
check 0 "cycles=max" --print-conf --cycles max "$work/CGADEMO.COM"
check 0 "cycles=fixed 3000" --print-conf --cycles=3000 "$work/CGADEMO.COM"
check 0 "usage: run-in-dosbox.sh" --help
if "$script" --print-conf --stay "$work/CGADEMO.COM" | grep -qx exit; then
  echo "FAILED: --stay still ends DOSBox"
  failures=$((failures + 1))
fi

check 2 "which program" --print-conf
check 2 "unknown option '--fast'" --fast "$work/CGADEMO.COM"
check 2 "one program at a time" "$work/CGADEMO.COM" "$work/tandemo.com"
check 2 "--machine must be cga or tandy" --machine vga "$work/CGADEMO.COM"
check 2 "--machine needs" --machine
check 2 "--cycles must be" --cycles 0 "$work/CGADEMO.COM"
check 2 "--cycles must be" --cycles "290; rm" "$work/CGADEMO.COM"
check 2 "no such program" "$work/NOTHERE.COM"
check 2 "not a DOS program name" "$work/TOOLONGNAME.COM"
check 2 "not a DOS program name" "$work/README.TXT"
check 2 "cannot mount" "$work/quote\"d/CGADEMO.COM"
check 2 "cannot mount" "$work/per%cent/CGADEMO.COM"

if [ "$failures" -ne 0 ]; then
  echo "$failures run-in-dosbox.sh check(s) failed"
  exit 1
fi
echo "run-in-dosbox.sh: all checks passed"
