#!/usr/bin/env bash
# Installs what is missing, builds both configurations and runs every test suite.
set -uo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh || exit 1

status=0
step() { echo "== $*"; "$@" || status=1; }

step cmake --preset host
step cmake --build --preset host
step cmake --preset win32
step cmake --build --preset win32
[ $status -eq 0 ] || { echo "Build failed."; exit 1; }

step tools/prepare-wine-prefix.sh
step ctest --preset host
tools/skipped-cases.sh build/host
step ctest --preset win32
tools/skipped-cases.sh build/win32
step tools/check-reproducible.sh

if [ $status -eq 0 ]; then echo "All test suites passed."; else echo "Some test suites FAILED."; fi
exit $status
