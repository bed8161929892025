#!/usr/bin/env bash
# Installs what is missing, builds both configurations and runs every test suite. What does not
# depend on each other runs at the same time: the two builds and the Wine prefixes, then the two
# suites. Each step's output is shown whole once it has ended.
set -uo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh || exit 1

status=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
declare -A running

start() {  # start NAME COMMAND...: runs the command, its output into a log of its own
    local name=$1
    shift
    (
        echo "== $*"
        "$@"
    ) >"$logs/$name" 2>&1 &
    running[$name]=$!
}

finish() {  # finish NAME...: waits for each step, shows its output and notes a failure
    local name
    for name in "$@"; do
        wait "${running[$name]}" || { status=1; echo "FAILED: $name" >>"$logs/$name"; }
        cat "$logs/$name"
    done
}

start prefixes tools/prepare-wine-prefix.sh tests
start host_build sh -c 'cmake --preset host && cmake --build --preset host'
start win32_build sh -c 'cmake --preset win32 && cmake --build --preset win32'
finish host_build win32_build prefixes
[ $status -eq 0 ] || { echo "Set-up failed."; exit 1; }

start host_tests sh -c 'ctest --preset host; s=$?; tools/skipped-cases.sh build/host; exit $s'
start win32_tests sh -c 'ctest --preset win32; s=$?; tools/skipped-cases.sh build/win32; exit $s'
finish host_tests win32_tests
# After the suites, not beside them: its two builds would take the cores the suites' waits count on.
start reproducible tools/check-reproducible.sh
finish reproducible

if [ $status -eq 0 ]; then echo "All test suites passed."; else echo "Some test suites FAILED."; fi
exit $status
