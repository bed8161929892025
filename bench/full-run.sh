#!/usr/bin/env bash
# Times full runs of QMLicenseCmd.exe against an empty windowed program, alternating them under the
# same Wine prefix, and prints the ratio of the medians; then the same against an empty program
# that enters a single-threaded COM apartment as QMLicenseCmd.exe does before its entry function.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$here/build/win32
runs=${RUNS:-31}
"$here/tools/wine/prepare-wine-prefix.sh" run
. "$here/tools/wine/wine-env.sh" run

# Times one run into $elapsed (microseconds). A run that fails is no measurement: it ends the
# benchmark, with the run's output.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
time_one() {
    local start end status=0
    start=$(date +%s%N)
    wine "$@" </dev/null >"$output" 2>&1 || status=$?
    end=$(date +%s%N)
    if [ "$status" -ne 0 ]; then
        echo "full run: $* failed with exit code $status:" >&2
        cat "$output" >&2
        exit 1
    fi
    elapsed=$(( (end - start) / 1000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

arguments=(/family F /serialnumber X /s)
program=() empty=() apartment=()
# Warms the file cache. Without arguments QMLicenseCmd.exe would need the "Root" value.
time_one "$build/QMLicenseCmd.exe" "${arguments[@]}"
time_one "$build/EmptyProgram.exe"
time_one "$build/EmptyApartmentProgram.exe"
for _ in $(seq "$runs"); do
    time_one "$build/QMLicenseCmd.exe" "${arguments[@]}"
    program+=("$elapsed")
    time_one "$build/EmptyProgram.exe"
    empty+=("$elapsed")
    time_one "$build/EmptyApartmentProgram.exe"
    apartment+=("$elapsed")
done
p=$(printf '%s\n' "${program[@]}" | median)
e=$(printf '%s\n' "${empty[@]}" | median)
a=$(printf '%s\n' "${apartment[@]}" | median)
awk -v p="$p" -v e="$e" -v a="$a" -v n="$runs" 'BEGIN {
    printf "full run: QMLicenseCmd.exe median %.1f ms, empty program median %.1f ms over %d runs each: ratio %.3f (goal <= 1.10)\n", p / 1000, e / 1000, n, p / e
    printf "full run: against an empty program in a COM apartment, median %.1f ms: ratio %.3f\n", a / 1000, p / a }'
