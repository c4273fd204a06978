#!/usr/bin/env bash
# step: the README's test command
set -euo pipefail
cmake -S . -B build && cmake --build build -j"$(nproc)" && ctest --test-dir build --output-on-failure -j"$(nproc)"
