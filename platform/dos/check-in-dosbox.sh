#!/usr/bin/env bash
# Runs the capture build of each DOS program in DOSBox and compares what it
# left with the virtual PC's headless capture of the same program, byte for
# byte: every screen (and its reason) of cgademo and tandemo, the console of
# all five, sysinfo's screen with the virtual PC told DOSBox's equipment word,
# memory size and model byte, and the printer bytes of prntest and daisytest.
#
#   platform/dos/check-in-dosbox.sh DOS_BUILD_DIR HOST_BIN_DIR [PROGRAM...]
#
# DOS_BUILD_DIR is the DOS build (its dos-capture/ folder is used), HOST_BIN_DIR
# holds the virtual PC's programs. Needs dosbox; runs without a display.
# Exit status 0 when everything compared is identical, 1 otherwise.
set -euo pipefail

usage="usage: $0 DOS_BUILD_DIR HOST_BIN_DIR [PROGRAM...]"
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  echo "$usage"
  echo "Runs the DOS build's capture programs in DOSBox and compares them with the"
  echo "virtual PC's headless capture byte for byte (HOST_BIN_DIR: e.g. build/bin)."
  exit 0
fi
if [ $# -lt 2 ]; then
  echo "$usage" >&2
  exit 2
fi
if [ ! -d "$1/dos-capture" ]; then
  echo "$0: no $1/dos-capture (build the DOS programs first: cmake -S platform/dos -B $1 && cmake --build $1)" >&2
  exit 2
fi
if [ ! -d "$2" ]; then
  echo "$0: no folder $2 with the virtual PC's programs" >&2
  exit 2
fi
capture_dir=$(cd "$1" && pwd)/dos-capture
host_bin=$(cd "$2" && pwd)
shift 2
[ -f "$host_bin/programs.txt" ] || { echo "$0: no $host_bin/programs.txt (the list of the programs)" >&2; exit 2; }
programs=${*:-$(cut -f1 "$host_bin/programs.txt")}
command -v dosbox >/dev/null || { echo "dosbox is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "  DIFFERENT: $*"
  failures=$((failures + 1))
}

com_name() {
  awk -F'\t' -v name="$1" '$1 == name { print $3 ".COM" }' "$host_bin/programs.txt"
}

# run_in_dosbox PROGRAM MACHINE: the capture lands in $work/PROGRAM/dos.
run_in_dosbox() {
  local program=$1 machine=$2 com dir
  com=$(com_name "$program")
  dir=$work/$program/dos
  mkdir -p "$dir"
  [ -f "$capture_dir/$com" ] || { echo "missing $capture_dir/$com" >&2; exit 2; }
  cp "$capture_dir/$com" "$dir/"
  cat >"$work/$program/dosbox.conf" <<EOF
[sdl]
output=surface
[dosbox]
machine=$machine
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[autoexec]
mount c "$dir"
c:
$com
exit
EOF
  if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=$work timeout 300 \
      dosbox -conf "$work/$program/dosbox.conf" -noconsole >"$work/$program/dosbox.log" 2>&1; then
    fail "$program: DOSBox did not finish (log below)"
    sed 's/^/    /' "$work/$program/dosbox.log"
    return 1
  fi
  [ -f "$dir/CAPTURE.TXT" ] || { fail "$program: left no capture in DOSBox"; return 1; }
}

run_on_virtual_pc() {
  local program=$1
  shift
  [ -x "$host_bin/$program" ] || { echo "missing $host_bin/$program" >&2; exit 2; }
  "$host_bin/$program" --headless --quiet --out "$work/$program/vpc" "$@" >/dev/null
}

same_file() {  # same_file LABEL VIRTUAL_PC_FILE DOS_FILE
  if [ ! -f "$3" ]; then
    fail "$1: missing on DOS"
  elif ! cmp -s "$2" "$3"; then
    fail "$1: $(cmp -l "$2" "$3" 2>/dev/null | wc -l) bytes differ, sizes $(stat -c %s "$2") / $(stat -c %s "$3")"
  else
    return 0
  fi
  return 1
}

# Every snapshot: the same number, the same reasons in order, the same bytes.
compare_screens() {
  local program=$1 vpc=$work/$1/vpc dos=$work/$1/dos list count=0 same=0
  list=$(cd "$vpc" && ls -- *.bin | sed 's/\.bin$//; s/-/ /')
  if [ "$list" != "$(tr -d '\r' <"$dos/CAPTURE.TXT")" ]; then
    fail "$program: the snapshots differ: virtual PC '$(echo $list)', DOS '$(tr -d '\r' <"$dos/CAPTURE.TXT" | tr '\n' ' ')'"
  fi
  while read -r number reason; do
    count=$((count + 1))
    same_file "$program screen $number ($reason)" "$vpc/$number-$reason.bin" "$dos/$number.BIN" && same=$((same + 1))
  done <<<"$list"
  echo "  screens: $same of $count identical"
}

# The glyphs where the machine's own 8 x 8 font differs from the virtual PC's.
report_font() {
  local dos=$1 codes=""
  for code in $(seq 0 255); do
    if ! cmp -s <(dd if="$dos/ROMFONT.BIN" bs=8 skip="$code" count=1 2>/dev/null) \
                <(dd if="$dos/GLYPHS.BIN" bs=8 skip="$code" count=1 2>/dev/null); then
      codes+=$(printf ' %02X' "$code")
    fi
  done
  echo "  DOSBox's own font differs from the virtual PC's in:${codes:- no glyph}"
}

for program in $programs; do
  echo "$program:"
  machine=cga
  [ "$program" = tandemo ] && machine=tandy
  run_in_dosbox "$program" "$machine" || continue
  dos=$work/$program/dos
  case $program in
    cgademo | tandemo)
      run_on_virtual_pc "$program"
      compare_screens "$program"
      [ "$program" = cgademo ] && report_font "$dos"
      ;;
    sysinfo)
      console=$(tr -d '\r' <"$dos/CONSOLE.TXT")
      equipment=$(sed -n 's/^The equipment status is .* or \([0-9a-f]*\) hex$/\1/p' <<<"$console")
      memory=$(sed -n 's/^There are \([0-9]*\) Kilobytes.*/\1/p' <<<"$console")
      model=$(sed -n 's/^The model code number is .* or \([0-9a-f]*\) hex$/\1/p' <<<"$console")
      if [ -z "$equipment" ] || [ -z "$memory" ] || [ -z "$model" ]; then
        fail "sysinfo: DOS printed no equipment word, memory size or model byte"
        continue
      fi
      echo "  DOSBox: equipment word $equipment, $memory KB, model byte $model"
      run_on_virtual_pc sysinfo --equipment "0x$equipment" --memory "$memory" --model "0x$model"
      same_file "sysinfo screen" "$work/sysinfo/vpc/001-exit.bin" "$dos/001.BIN" && echo "  screen: identical"
      ;;
    prntest | daisytest)
      run_on_virtual_pc "$program"
      same_file "$program printer bytes" "$work/$program/vpc/lpt1.prn" "$dos/PRINTER.BIN" &&
        echo "  printer: $(stat -c %s "$dos/PRINTER.BIN") bytes identical"
      ;;
    *) echo "unknown program $program" >&2; exit 2 ;;
  esac
  same_file "$program console" "$work/$program/vpc/console.txt" "$dos/CONSOLE.TXT" &&
    echo "  console: $(stat -c %s "$dos/CONSOLE.TXT") bytes identical"
  [ -f "$dos/STACK.TXT" ] && echo "  $(tr -d "\r" <"$dos/STACK.TXT")"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures difference(s) between DOS in DOSBox and the virtual PC"
  exit 1
fi
echo "DOS in DOSBox and the virtual PC agree byte for byte"
