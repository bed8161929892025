#!/usr/bin/env bash
# tools/fuzz.sh [SECONDS]: a longer fuzzing run of the command-line parser (default one hour).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
cmake --preset host >/dev/null
cmake --build --preset host --target FuzzCommandLine
exec tests/fuzz/run-fuzz.sh build/host/tests/fuzz/FuzzCommandLine build/host/tests/fuzz/corpus \
    "${1:-3600}"
