#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test suite. What does not
# depend on each other runs at the same time: the host build and its suite, and the fuzz build and
# its bounded run, beside the Windows build and the Wine prefixes, then the Windows suite, then the
# reproducibility check. Each step's output is shown whole once it has ended, with its time.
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
        began=$SECONDS
        "$@"
        code=$?
        echo "== $name: $((SECONDS - began)) s"
        exit $code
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

began=$SECONDS
start prefixes tools/wine/prepare-wine-prefix.sh tests
# The host suite and the fuzz run need neither Wine nor the Windows build, and count no time but
# their own, so they may run beside the Windows build and the checks after it. The host build and
# suite, done long before the rest, give way to the other builds.
start host nice -n 10 sh -c 'cmake --preset host && cmake --build --preset host && {
    ctest --preset host; s=$?; tools/skipped-cases.sh build/host; exit $s; }'
start fuzz sh -c 'cmake --preset fuzz && cmake --build --preset fuzz && ctest --preset fuzz'
start win32_build sh -c 'cmake --preset win32 && cmake --build --preset win32'
finish win32_build prefixes
if [ $status -eq 0 ]; then
    start win32_tests sh -c 'ctest --preset win32; s=$?; tools/skipped-cases.sh build/win32; exit $s'
    finish win32_tests
    # After the Windows suite, not beside it: its two builds would take the cores that the
    # suite's waits count on.
    start reproducible tools/check-reproducible.sh
    finish reproducible
else
    echo "Set-up of the Windows tests failed."
fi
finish host fuzz
echo "== ./test.sh: $((SECONDS - began)) s"

if [ $status -eq 0 ]; then echo "All test suites passed."; else echo "Some test suites FAILED."; fi
exit $status
