#!/usr/bin/env bash
# Starts one of the DOS programs in DOSBox, set up as its README says: the
# program's folder mounted as C:, the machine it needs, and the speed at which
# its tunes keep the pace of the PC they were written for.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: run-in-dosbox.sh [options] PROGRAM.COM

Starts DOSBox with the folder of PROGRAM.COM mounted as drive C: and runs the
program: machine=tandy for TANDEMO.COM and machine=cga for the others, with the
processor speed at which the tunes take the time they took on a 4.77 MHz PC
(cycles=fixed 290 on cga, 280 on tandy). DOSBox closes when the program ends.

  --machine KIND   cga or tandy, in place of the program's own machine
  --cycles SPEED   a number of cycles (fixed), or max: the pictures come at
                   once and the tunes race
  --stay           stay at the DOSBox prompt when the program has ended
  --print-conf     print the DOSBox configuration and exit, starting nothing
  -h, --help       show this text and exit

Example: platform/dos/run-in-dosbox.sh build-dos/dos/CGADEMO.COM
Exit status: DOSBox's own; 2 for a bad option, a missing program or no dosbox.
EOF
}

fail_usage() {
  echo "run-in-dosbox.sh: $*" >&2
  echo "try 'run-in-dosbox.sh --help'" >&2
  exit 2
}

machine="" cycles="" stay=0 print_conf=0 program=""
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --machine)
      [ $# -ge 2 ] || fail_usage "--machine needs cga or tandy"
      machine=$2; shift 2 ;;
    --machine=*) machine=${1#*=}; shift ;;
    --cycles)
      [ $# -ge 2 ] || fail_usage "--cycles needs a number or max"
      cycles=$2; shift 2 ;;
    --cycles=*) cycles=${1#*=}; shift ;;
    --stay) stay=1; shift ;;
    --print-conf) print_conf=1; shift ;;
    --) shift; break ;;
    -*) fail_usage "unknown option '$1'" ;;
    *)
      [ -z "$program" ] || fail_usage "one program at a time ('$program' and '$1')"
      program=$1; shift ;;
  esac
done
if [ $# -gt 0 ]; then
  [ -z "$program" ] && [ $# -eq 1 ] || fail_usage "one program at a time"
  program=$1
fi
[ -n "$program" ] || fail_usage "which program? (for example build-dos/dos/CGADEMO.COM)"

case $machine in
  "" | cga | tandy) ;;
  *) fail_usage "--machine must be cga or tandy, not '$machine'" ;;
esac
if [ -n "$cycles" ] && [ "$cycles" != max ] && ! [[ $cycles =~ ^[1-9][0-9]{0,6}$ ]]; then
  fail_usage "--cycles must be a whole number from 1 to 9999999 or max, not '$cycles'"
fi

[ -f "$program" ] || { echo "run-in-dosbox.sh: no such program: $program" >&2; exit 2; }
name=$(basename -- "$program")
# DOS runs 8.3 names only; a .COM file it is, as the build makes them.
if ! [[ $name =~ ^[A-Za-z0-9_-]{1,8}\.[Cc][Oo][Mm]$ ]]; then
  echo "run-in-dosbox.sh: '$name' is not a DOS program name (NAME.COM, at most 8 letters or digits)" >&2
  exit 2
fi
folder=$(cd -- "$(dirname -- "$program")" && pwd -P)
# The folder goes to DOSBox's MOUNT between double quotes, in its start-up
# batch: a quote, %, <, >, | or a control character would be read as
# something else there, so such a folder is refused.
if [[ $folder == *[\"%\<\>\|]* ]] || [[ $folder =~ [[:cntrl:]] ]]; then
  echo "run-in-dosbox.sh: DOSBox cannot mount a folder whose path holds \", %, <, >, | or a control character: $folder" >&2
  echo "run-in-dosbox.sh: copy the program to another folder" >&2
  exit 2
fi

command_name=$(tr '[:lower:]' '[:upper:]' <<<"${name%.*}")
if [ -z "$machine" ]; then
  machine=cga
  [ "$command_name" = TANDEMO ] && machine=tandy
fi
# Measured from the tunes' sound in DOSBox 0.74: these speeds give a delay unit
# its 0.93 ms on each machine, within 1 % over a whole demonstration.
if [ -z "$cycles" ]; then
  cycles=290
  [ "$machine" = tandy ] && cycles=280
fi
[ "$cycles" = max ] || cycles="fixed $cycles"

conf() {
  cat <<EOF
[dosbox]
machine=$machine
[cpu]
core=normal
cycles=$cycles
[speaker]
pcspeaker=true
[autoexec]
mount c "$folder"
c:
$command_name
EOF
  [ "$stay" -eq 1 ] || echo exit
}

if [ "$print_conf" -eq 1 ]; then
  conf
  exit 0
fi

command -v dosbox >/dev/null || { echo "run-in-dosbox.sh: dosbox is not installed (Debian package dosbox)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
conf >"$work/dosbox.conf"
status=0
dosbox -conf "$work/dosbox.conf" || status=$?
exit "$status"
