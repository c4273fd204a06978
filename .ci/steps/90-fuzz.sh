#!/usr/bin/env bash
# step: the operations fuzzer, 90 s per graphics build
set -euo pipefail
tools/fuzz/run-fuzzer.sh 90
