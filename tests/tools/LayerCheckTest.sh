#!/bin/sh
# tools/check-layers.sh passes the tree and fails, naming the file, for each arrow that runs up:
# run on a copy of the source folders, into which one wrong include at a time is put.
set -u
root=${1:?the source root}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

copy() {
    rm -rf "$scratch/tree"
    mkdir -p "$scratch/tree"
    for dir in entry commandline log platform exception text standins viewer; do
        cp -R "$root/$dir" "$scratch/tree/$dir"
    done
    mkdir -p "$scratch/tree/viewer/core"
    echo '#include <string>' >"$scratch/tree/viewer/core/Portable.cpp"
    echo '#include "platform/DebugOutputProtocol.h"' >"$scratch/tree/viewer/Listener.cpp"
}

check() {
    bash "$root/tools/check-layers.sh" "$scratch/tree" >"$scratch/out" 2>&1
}

copy
check || fail "the tree itself: $(cat "$scratch/out")"

# file, the line put at its top, and what the report must name
while IFS='|' read -r file line expected; do
    copy
    { echo "$line"; cat "$scratch/tree/$file" 2>/dev/null; } >"$scratch/new"
    mv "$scratch/new" "$scratch/tree/$file"
    if check; then
        fail "$file with $line passed"
    elif ! grep -qF "$expected" "$scratch/out"; then
        fail "$file with $line: no word of $expected in: $(cat "$scratch/out")"
    fi
done <<'CASES'
log/QmLmLogTurn.cpp|#include "entry/RunProgram.h"|log/QmLmLogTurn.cpp includes entry/RunProgram.h
commandline/CommandLine.cpp|#include "../entry/RunProgram.h"|commandline/CommandLine.cpp includes entry/RunProgram.h
platform/PathJoin.cpp|#include "log/QmLmLogTurn.h"|platform/PathJoin.cpp includes log/QmLmLogTurn.h
exception/Exception.h|#include "platform/File.h"|exception/Exception.h includes platform/File.h
standins/licensing/src/Journal.cpp|#include "platform/File.h"|standins/licensing/src/Journal.cpp includes platform/File.h
log/QmLmLogTurn.cpp|#include "Quellmark/LicenseManagement.h"|includes standins/licensing/include/Quellmark/LicenseManagement.h
viewer/Listener.cpp|#include "log/QmLmLogTurn.h"|viewer/Listener.cpp includes log/QmLmLogTurn.h
log/QmLmLogTurn.cpp|#include <entry/RunProgram.h>|log/QmLmLogTurn.cpp includes entry/RunProgram.h
viewer/core/LineSink.cpp|#include "platform/File.h"|viewer/core/LineSink.cpp includes platform/File.h
viewer/core/Portable.cpp|#include <windows.h>|viewer/core/Portable.cpp includes windows.h
entry/RunProgram.cpp|#include "NoSuchHeader.h"|"NoSuchHeader.h", which is no file
CASES
exit $failed
