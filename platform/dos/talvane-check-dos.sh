#!/usr/bin/env bash
# talvane-check-dos: runs the capture variant of each DOS program in DOSBox
# and compares what it left with the same program's headless capture on the
# virtual PC, byte for byte: every screen (its number, reason and video
# memory), the console and the printer bytes. The virtual PC is told the
# equipment word, memory size and model byte the program met in DOSBox.
#
#   talvane-check-dos [--except REGEX] DOS_BUILD_DIR NATIVE_BUILD_DIR [PROGRAM...]
#
# The exit status must be the same too. --except REGEX: console lines that
# match (an extended regular expression) are shown for both and not
# compared, and neither is the last screen, where a program that prints such
# lines last shows them: for what a program says of the DOS under it.
#
# DOS_BUILD_DIR is a build made with the DOS toolchain file (its
# dos-programs.txt and dos-capture/ are used); NATIVE_BUILD_DIR the native
# build of the same project, holding each program's executable (anywhere
# below it). Prints a line per program and a last line with the totals.
# Needs dosbox; runs without a display. Exit status 0 when every program
# agrees, 1 when one differs, 2 when the check could not be made.
set -euo pipefail

usage="usage: talvane-check-dos [--except REGEX] DOS_BUILD_DIR NATIVE_BUILD_DIR [PROGRAM...]"
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  sed -n '2,21s/^# \{0,1\}//p' "$0"
  exit 0
fi
except=""
if [ "${1:-}" = --except ]; then
  [ $# -ge 2 ] && [ -n "$2" ] || { echo "talvane-check-dos: --except needs a regular expression" >&2; exit 2; }
  except=$2
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "$usage (see --help)" >&2
  exit 2
fi
list=$1/dos-programs.txt
if [ ! -f "$list" ] || [ ! -d "$1/dos-capture" ]; then
  echo "talvane-check-dos: $1 is not a DOS build (no dos-programs.txt and dos-capture/): configure it with the DOS toolchain file and build it" >&2
  exit 2
fi
if [ ! -d "$2" ]; then
  echo "talvane-check-dos: no folder $2 (the native build)" >&2
  exit 2
fi
capture_dir=$(cd "$1" && pwd)/dos-capture
native=$(cd "$2" && pwd)
shift 2
command -v dosbox >/dev/null || { echo "talvane-check-dos: dosbox is not installed" >&2; exit 2; }
programs=${*:-$(cut -f1 "$list")}
if [ -z "$programs" ]; then
  echo "talvane-check-dos: $list lists no programs" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The native executable of a program: NATIVE_BUILD_DIR/NAME, bin/NAME, or
# the first one of that name below.
native_program() {
  local candidate
  for candidate in "$native/$1" "$native/bin/$1"; do
    if [ -f "$candidate" ] && [ -x "$candidate" ]; then echo "$candidate"; return; fi
  done
  find "$native" -type f -name "$1" -perm -u+x -print -quit
}

# run_in_dosbox DIR COM MACHINE: the capture lands in DIR.
run_in_dosbox() {
  local dir=$1 com=$2 machine=$3
  mkdir -p "$dir"
  cp "$capture_dir/$com" "$dir/"
  cat >"$dir.conf" <<EOF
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
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=$work timeout 300 \
    dosbox -conf "$dir.conf" -noconsole >"$dir.log" 2>&1
}

# differs LABEL VIRTUAL_PC_FILE DOS_FILE: nothing when the same, else why
# (a file the virtual PC did not write counts as empty).
differs() {
  local vpc=$2 dos=$3
  [ -f "$vpc" ] || vpc=/dev/null
  if [ ! -f "$dos" ]; then
    echo "$1 missing on DOS"
  elif ! cmp -s "$vpc" "$dos"; then
    echo "$1: $(cmp -l "$vpc" "$dos" 2>/dev/null | wc -l) bytes differ, sizes $(stat -c %s "$vpc") / $(stat -c %s "$dos")"
  fi
}

agree=0 disagree=0
for program in $programs; do
  entry=$(awk -F'\t' -v name="$program" '$1 == name' "$list")
  if [ -z "$entry" ]; then
    echo "talvane-check-dos: $program is not in $list" >&2
    exit 2
  fi
  com=$(cut -f2 <<<"$entry").COM
  machine=$(cut -f3 <<<"$entry")
  host=$(native_program "$program")
  if [ -z "$host" ]; then
    echo "talvane-check-dos: no executable $program below $native" >&2
    exit 2
  fi
  [ -f "$capture_dir/$com" ] || { echo "talvane-check-dos: missing $capture_dir/$com (build $1 first)" >&2; exit 2; }
  dos=$work/$program/dos vpc=$work/$program/vpc
  faults=()
  if ! run_in_dosbox "$dos" "$com" "$machine"; then
    faults+=("DOSBox did not finish ($(tail -n 1 "$dos.log"))")
  elif [ ! -f "$dos/CAPTURE.TXT" ] || [ ! -f "$dos/MACHINE.TXT" ]; then
    faults+=("left no capture in DOSBox")
  else
    read -r equipment memory model < <(tr -d '\r' <"$dos/MACHINE.TXT")
    # A program may end with a status of its own; a run that failed says why.
    status=0
    "$host" --headless --quiet --out "$vpc" --equipment "0x$equipment" --memory "$memory" \
      --model "0x$model" </dev/null >/dev/null 2>"$work/$program/stderr" || status=$?
    if [ -s "$work/$program/stderr" ] || [ "$status" -ge 128 ]; then
      faults+=("the virtual PC's run failed: $(head -n 1 "$work/$program/stderr")")
    else
      dos_status=$(tr -d '\r' <"$dos/EXIT.TXT" 2>/dev/null || echo none)
      [ "$status" = "$dos_status" ] || faults+=("exit status $status on the virtual PC, $dos_status on DOS")
      shown=""
      if [ -n "$except" ]; then
        for side in vpc dos; do
          file=$vpc/console.txt
          [ $side = dos ] && file=$dos/CONSOLE.TXT
          shown+=" $side: $(tr -d '\r' <"$file" 2>/dev/null | grep -aE -- "$except" | tr '\n' ';')"
          tr -d '\r' <"$file" 2>/dev/null | grep -avE -- "$except" >"$work/$program/$side-console.txt" || true
        done
      fi
      screens=$(cd "$vpc" && for file in *.bin; do [ -f "$file" ] && file=${file%.bin} && echo "${file/-/ }"; done)
      count=0
      if [ "$screens" != "$(tr -d '\r' <"$dos/CAPTURE.TXT")" ]; then
        faults+=("the screens differ: virtual PC '$(tr '\n' ' ' <<<"$screens" | sed 's/ $//')', DOS '$(tr -d '\r' <"$dos/CAPTURE.TXT" | tr '\n' ' ' | sed 's/ $//')'")
      fi
      last=$(tail -n 1 <<<"$screens")
      while read -r number reason; do
        [ -n "$number" ] || continue
        [ -n "$except" ] && [ "$number $reason" = "$last" ] && continue
        count=$((count + 1))
        fault=$(differs "screen $number ($reason)" "$vpc/$number-$reason.bin" "$dos/$number.BIN")
        [ -z "$fault" ] || faults+=("$fault")
      done <<<"$screens"
      if [ -n "$except" ]; then
        fault=$(differs "console (but the lines of --except)" "$work/$program/vpc-console.txt" "$work/$program/dos-console.txt")
      else
        fault=$(differs console "$vpc/console.txt" "$dos/CONSOLE.TXT")
      fi
      [ -z "$fault" ] || faults+=("$fault")
      fault=$(differs printer "$vpc/lpt1.prn" "$dos/PRINTER.BIN")
      [ -z "$fault" ] || faults+=("$fault")
    fi
  fi
  if [ ${#faults[@]} -eq 0 ]; then
    agree=$((agree + 1))
    echo "$program: identical ($count screens, console $(stat -c %s "$dos/CONSOLE.TXT") bytes, printer $(stat -c %s "$dos/PRINTER.BIN") bytes, exit status $status)"
    [ -z "$except" ] || echo "  not compared:$shown"
  else
    disagree=$((disagree + 1))
    joined=$(printf '%s; ' "${faults[@]}")
    echo "$program: DIFFERENT: ${joined%; }"
  fi
done

total=$((agree + disagree))
if [ "$disagree" -ne 0 ]; then
  echo "$disagree of $total programs differ between DOS in DOSBox and the virtual PC"
  exit 1
fi
echo "$total of $total programs identical in DOSBox and on the virtual PC"
