#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each graphics build's operations
# fuzzer for a bounded time, starting from the kept regression inputs, then
# the host options' fuzzer for up to 30 s.
#
#   tools/fuzz/run-fuzzer.sh [-j COMPILE_JOBS] [SECONDS_PER_BUILD]    (default 60)
#
# -j: compilers run at once to build the fuzzers (default CI_JOBS, or the
# cores up to 8). Environment: FUZZ_BUILD_DIR (default build-fuzz, relative
# to the top of the tree or absolute), FUZZ_JOBS (graphics builds fuzzed at
# once, default 2), FUZZ_WORKERS (fuzzing processes per build, default half
# the cores: each build's workers share its corpus). A finding leaves its
# input in the build folder's findings-<build>/ and the script exits 1; keep
# an operations input in tools/fuzz/regressions/<build>/ once mended. The
# last lines give each fuzzer's executions and rate.
set -euo pipefail
cd "$(dirname "$0")/../.."

usage="usage: $0 [-j COMPILE_JOBS] [SECONDS_PER_BUILD] (whole numbers; see --help)"
cores=$(nproc)
compile_jobs=${CI_JOBS:-$(( cores < 8 ? cores : 8 ))}
seconds=60
seconds_given=""
while [ $# -gt 0 ]; do
  case $1 in
    -h|--help) sed -n '2,17s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -j|--jobs)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      compile_jobs=$2; shift 2 ;;
    -j*) compile_jobs=${1#-j}; shift ;;
    *)
      [ -z "$seconds_given" ] || { echo "$usage" >&2; exit 2; }
      seconds=$1 seconds_given=yes; shift ;;
  esac
done
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]] || ! [[ $compile_jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "$usage" >&2
  exit 2
fi
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
case $build_dir in
  /*) ;;
  *) build_dir=$PWD/$build_dir ;;
esac
jobs=${FUZZ_JOBS:-2}
workers=${FUZZ_WORKERS:-$(( cores / 2 > 1 ? cores / 2 : 1 ))}

if ! command -v clang++ >/dev/null; then
  echo "run-fuzzer.sh: clang++ not found (apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi

echo "run-fuzzer.sh: building the fuzzers in $build_dir ($compile_jobs compile jobs)"
cmake -S . -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVANE_FUZZERS=ON \
  -DTALVANE_TESTS=OFF -DTALVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" -j"$compile_jobs" --target operations_fuzzer_cga operations_fuzzer_tandy options_fuzzer
echo "run-fuzzer.sh: fuzzing cga and tandy for $seconds s each ($workers worker(s) each, $jobs at once);" \
  "logs in $build_dir/logs-cga, logs-tandy"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Each worker logs to fuzz-<n>.log in the build's own folder.
run_build() {
  local build=$1 top=$PWD
  local corpus="$build_dir/corpus-$build" logs="$build_dir/logs-$build"
  rm -rf "$logs"
  mkdir -p "$corpus" "$logs" "$build_dir/findings-$build"
  (cd "$logs" && "$build_dir/operations_fuzzer_$build" -jobs="$workers" -workers="$workers" \
    -max_total_time="$seconds" -max_len=512 -timeout=25 -dict="$top/tools/fuzz/operations.dict" \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$build_dir/findings-$build/" \
    "$corpus" "$top/tools/fuzz/regressions/$build" >"$logs/jobs.log" 2>&1)
}

status=0
pids=()
for build in cga tandy; do
  run_build "$build" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

# The host options are quick to parse: a short run finds what there is.
options_seconds=$(( seconds < 30 ? seconds : 30 ))
echo "run-fuzzer.sh: fuzzing the host options for $options_seconds s; log in $build_dir/fuzz-options.log"
mkdir -p "$build_dir/corpus-options" "$build_dir/findings-options"
"$build_dir/options_fuzzer" -max_total_time="$options_seconds" -max_len=256 -print_final_stats=1 \
  -artifact_prefix="$build_dir/findings-options/" "$build_dir/corpus-options" \
  >"$build_dir/fuzz-options.log" 2>&1 || status=1

# Executions summed over a build's workers.
executions() { cat "$@" 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{ s += $1 } END { print s + 0 }'; }
for build in cga tandy options; do
  name=operations_fuzzer_$build time=$seconds count=$workers
  if [ "$build" = options ]; then
    log="$build_dir/fuzz-options.log" name=options_fuzzer time=$options_seconds count=1
    runs=$(executions "$log")
  else
    log="$build_dir/logs-$build/jobs.log"
    runs=$(executions "$build_dir/logs-$build"/fuzz-*.log)
  fi
  echo "$name: $runs executions in $time s by $count worker(s), $(( runs / (time > 0 ? time : 1) )) per second"
  if ls "$build_dir/findings-$build"/* >/dev/null 2>&1; then
    echo "$name: findings in $build_dir/findings-$build:" >&2
    ls "$build_dir/findings-$build" >&2
    cat "$log" "$build_dir/logs-$build"/fuzz-*.log 2>/dev/null | grep -m1 -E 'ERROR|runtime error|_fuzzer( \(|:)' >&2 || true
    status=1
  fi
done
exit $status
