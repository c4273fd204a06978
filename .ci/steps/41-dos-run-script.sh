#!/usr/bin/env bash
# step: the DOSBox starter script's configurations and refusals
set -euo pipefail
platform/dos/test-run-in-dosbox.sh
