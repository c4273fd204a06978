#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each graphics build's operations
# fuzzer for a bounded time, starting from the kept regression inputs, then
# the host options' fuzzer for up to 30 s.
#
#   tools/fuzz/run-fuzzer.sh [SECONDS_PER_BUILD]    (default 60)
#
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_JOBS (parallel
# builds, default 2). A finding leaves its input in the build folder's
# findings-<build>/ and the script exits 1; keep an operations input in
# tools/fuzz/regressions/<build>/ once mended. The last lines give each
# fuzzer's executions and rate.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-60}
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-2}

if ! command -v clang++ >/dev/null; then
  echo "run-fuzzer.sh: clang++ not found (apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi

cmake -S . -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVANE_FUZZERS=ON \
  -DTALVANE_TESTS=OFF -DTALVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target operations_fuzzer_cga operations_fuzzer_tandy options_fuzzer

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_build() {
  local build=$1
  local corpus="$build_dir/corpus-$build"
  mkdir -p "$corpus" "$build_dir/findings-$build"
  "$build_dir/operations_fuzzer_$build" -max_total_time="$seconds" -max_len=512 -timeout=25 -dict=tools/fuzz/operations.dict \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$build_dir/findings-$build/" \
    "$corpus" "tools/fuzz/regressions/$build" >"$build_dir/fuzz-$build.log" 2>&1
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
mkdir -p "$build_dir/corpus-options" "$build_dir/findings-options"
"$build_dir/options_fuzzer" -max_total_time="$options_seconds" -max_len=256 -print_final_stats=1 \
  -artifact_prefix="$build_dir/findings-options/" "$build_dir/corpus-options" \
  >"$build_dir/fuzz-options.log" 2>&1 || status=1

for build in cga tandy options; do
  log="$build_dir/fuzz-$build.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  name=operations_fuzzer_$build time=$seconds
  [ "$build" = options ] && name=options_fuzzer time=$options_seconds
  echo "$name: ${runs:-?} executions in $time s, ${rate:-?} per second"
  if ls "$build_dir/findings-$build"/* >/dev/null 2>&1; then
    echo "$name: findings in $build_dir/findings-$build:" >&2
    ls "$build_dir/findings-$build" >&2
    grep -m1 -E 'ERROR|runtime error|_fuzzer( \(|:)' "$log" >&2 || true
    status=1
  fi
done
exit $status
