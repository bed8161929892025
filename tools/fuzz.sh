#!/usr/bin/env bash
# tools/fuzz.sh [SECONDS]: a longer fuzzing run of the command-line parser (default one hour), with
# a random seed and a work corpus that persists under build/fuzz between runs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
out=build/fuzz/tests/fuzz
mkdir -p "$out/corpus"
exec tests/fuzz/run-fuzz.sh "$out/FuzzCommandLine" "$out/artifacts" -max_total_time="${1:-3600}" \
    "$out/corpus"
