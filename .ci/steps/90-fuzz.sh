#!/usr/bin/env bash
# step: the operations fuzzers, 660 s per graphics build
set -euo pipefail
# With two cores the two builds fuzz side by side, one worker each: about
# 500,000 inputs per build; more cores give each build more workers.
tools/fuzz/run-fuzzer.sh 660
