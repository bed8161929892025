#!/usr/bin/env bash
# Prints each skipped case of the last ctest run in a build directory with the reason it gave:
# ctest counts skips but shows no output for them.
log=${1:?build directory}/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $3 }
    /: Skipped$/ { reason = 1; next }
    reason && /^\[  SKIPPED \]/ { reason = 0; next }
    reason { print "  skipped " name ": " $0 }
' "$log"
