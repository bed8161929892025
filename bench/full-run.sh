#!/usr/bin/env bash
# Times full runs of QMLicenseCmd.exe against an empty windowed program, alternating them under the
# same Wine prefix, and prints the ratio of the medians; then the same against an empty program
# that enters a single-threaded COM apartment as QMLicenseCmd.exe does before its entry function.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$here/build/win32
runs=${RUNS:-31}
"$here/tools/prepare-wine-prefix.sh" run
. "$here/tools/wine-env.sh" run

time_one() {
    local start end
    start=$(date +%s%N)
    wine "$@" </dev/null >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

program=() empty=() apartment=()
for warm in QMLicenseCmd EmptyProgram EmptyApartmentProgram; do  # the file cache
    time_one "$build/$warm.exe" >/dev/null
done
for _ in $(seq "$runs"); do
    program+=("$(time_one "$build/QMLicenseCmd.exe" /family F /serialnumber X /s)")
    empty+=("$(time_one "$build/EmptyProgram.exe")")
    apartment+=("$(time_one "$build/EmptyApartmentProgram.exe")")
done
p=$(printf '%s\n' "${program[@]}" | median)
e=$(printf '%s\n' "${empty[@]}" | median)
a=$(printf '%s\n' "${apartment[@]}" | median)
awk -v p="$p" -v e="$e" -v a="$a" -v n="$runs" 'BEGIN {
    printf "full run: QMLicenseCmd.exe median %.1f ms, empty program median %.1f ms over %d runs each: ratio %.3f (goal <= 1.10)\n", p / 1000, e / 1000, n, p / e
    printf "full run: against an empty program in a COM apartment, median %.1f ms: ratio %.3f\n", a / 1000, p / a }'
