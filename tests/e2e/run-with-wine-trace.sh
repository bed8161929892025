#!/usr/bin/env bash
# ctest's emulator for the event tests: runs the test program through tools/wine/wine-run with its Unix
# standard error in a file. Wine writes its debug channels there, for the program and for every
# Wine process it starts, which keep that standard error whatever handles they are given. The
# test reads the file, named in QM_WINE_TRACE as a Windows path; afterwards it is shown on
# standard error and removed.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
trace=$(mktemp "${TMPDIR:-/tmp}/qm-wine-trace.XXXXXXXX") || exit 2
export QM_WINE_TRACE="Z:${trace//\//\\}"
"$here/../../tools/wine/wine-run" "$@" 2>"$trace"
status=$?
cat "$trace" >&2
rm -f "$trace"
exit $status
