#!/usr/bin/env bash
# Runs the programs headless from two builds and reports every file of
# their captures that differs, byte for byte (or exists on one side only).
# A PNG or PDF whose bytes differ but whose picture or document is the same
# (tools/same_content.py: only compressed differently) is named, not counted.
#
#   tools/compare_captures.sh BUILD_A BUILD_B
#
# Either side may also be a directory of captures already made, holding one
# <program>/ folder per program (as `<program> --headless --quiet --out DIR/<program>`
# leaves it). The programs are those a build lists in bin/programs.txt, or
# with two directories of captures, the folders of the first.
# Exit status 0 when all are identical, 1 when anything differs.
set -euo pipefail
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  sed -n '2,13s/^# \{0,1\}//p' "$0"
  exit 0
fi
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_A BUILD_B (see --help)" >&2
  exit 2
fi
programs=""
for side in "$1" "$2"; do
  if [ -z "$programs" ] && [ -f "$side/bin/programs.txt" ]; then programs=$(cut -f1 "$side/bin/programs.txt"); fi
done
if [ -z "$programs" ] && [ -d "$1" ]; then
  programs=$(cd "$1" && for dir in */; do [ -d "$dir" ] && echo "${dir%/}"; done)
fi
if [ -z "$programs" ]; then
  echo "$0: neither $1 nor $2 is a build with bin/programs.txt or a directory of captures" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The captures of side $1 into $work/$2.
captures() {
  local side=$1 into=$work/$2
  mkdir -p "$into"
  for program in $programs; do
    if [ -x "$side/bin/$program" ]; then
      "$side/bin/$program" --headless --quiet --out "$into/$program" </dev/null >/dev/null
    elif [ -d "$side/$program" ]; then
      cp -R "$side/$program" "$into/$program"
    else
      echo "$side: neither a build with bin/$program nor a capture with $program/" >&2
      exit 2
    fi
  done
}
captures "$1" a
captures "$2" b

files=0 differ=0 recompressed=0
here=$(dirname "$0")
while IFS= read -r name; do
  files=$((files + 1))
  if [ ! -f "$work/a/$name" ]; then
    echo "only in $2: $name"; differ=$((differ + 1))
  elif [ ! -f "$work/b/$name" ]; then
    echo "only in $1: $name"; differ=$((differ + 1))
  elif ! cmp -s "$work/a/$name" "$work/b/$name"; then
    if python3 "$here/same_content.py" "$work/a/$name" "$work/b/$name"; then
      echo "compressed differently, the same content: $name"; recompressed=$((recompressed + 1))
    else
      echo "differs: $name"; differ=$((differ + 1))
    fi
  fi
done < <( (cd "$work/a" && find . -type f; cd "$work/b" && find . -type f) | sed 's|^\./||' | sort -u)

if [ "$differ" -eq 0 ]; then
  echo "identical: $files files of $(echo $programs | wc -w) programs" \
    "($recompressed of them compressed differently, the same content)"
else
  echo "$differ of $files files differ"
  exit 1
fi
