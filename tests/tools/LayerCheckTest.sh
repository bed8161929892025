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
    # One header of the viewer's real calls and one of its fake, whatever their files are called.
    mkdir -p "$scratch/tree/viewer/win32" "$scratch/tree/viewer/fake"
    echo '#pragma once' >"$scratch/tree/viewer/win32/PlantedRealCalls.h"
    echo '#pragma once' >"$scratch/tree/viewer/fake/PlantedFakeCalls.h"
}

# put FILE LINE: LINE at the top of FILE in the copy (a new file when there is none)
put() {
    { echo "$2"; cat "$scratch/tree/$1" 2>/dev/null; } >"$scratch/new"
    mv "$scratch/new" "$scratch/tree/$1"
}

check() {
    bash "$root/tools/check-layers.sh" "$scratch/tree" >"$scratch/out" 2>&1
}

copy
check || fail "the tree itself: $(cat "$scratch/out")"

# file, the line put at its top, and what the report must name
while IFS='|' read -r file line expected; do
    copy
    put "$file" "$line"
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
viewer/core/Portable.cpp|#include "PlantedRealCalls.h"|viewer/core/Portable.cpp includes viewer/win32/PlantedRealCalls.h
viewer/core/Portable.cpp|#include "viewer/fake/PlantedFakeCalls.h"|viewer/core/Portable.cpp includes viewer/fake/PlantedFakeCalls.h
viewer/fake/PlantedFakeCalls.h|#include "PlantedRealCalls.h"|viewer/fake/PlantedFakeCalls.h includes viewer/win32/PlantedRealCalls.h
log/RunSummary.cpp|#include <windows.h>|log/RunSummary.cpp includes windows.h
platform/fake/FakeFile.cpp|#include <Windows.h>|platform/fake/FakeFile.cpp includes windows.h
viewer/fake/PlantedFakeCalls.h|#include <windows.h>|viewer/fake/PlantedFakeCalls.h includes windows.h
platform/File.h|#ifdef _WIN32|platform/File.h has #if
viewer/core/SysFiles.h|#if defined(_WIN32)|viewer/core/SysFiles.h has #if
CASES

# What the rules leave alone: file and the line put at its top
while IFS='|' read -r file line; do
    copy
    put "$file" "$line"
    check || fail "$file with $line failed: $(cat "$scratch/out")"
done <<'ACCEPTED'
viewer/win32/PlantedRealCalls.h|#include <windows.h>
platform/win32/PlantedAdapter.cpp|#include <windows.h>
viewer/fake/PlantedFakeCalls.h|#include "SysFiles.h"
platform/fake/FakeFile.h|#ifdef _WIN32
ACCEPTED
exit $failed
