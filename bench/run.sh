#!/usr/bin/env bash
# bench/run.sh: builds and runs every benchmark; each prints the ratio it measured side by side.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
tools/install-deps.sh
tools/benchmark-source.sh build/bench-deps
cmake --preset bench >/dev/null
cmake --build --preset bench --target ParseBench ParseHeap
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target QMLicenseCmd EmptyProgram EmptyApartmentProgram LogWriterBench \
    DebugViewBench LogStormBench

tools/wine/prepare-wine-prefix.sh run
. tools/wine/wine-env.sh run
logs=$here/build/win32/bench-logs
mkdir -p "$logs"
wine reg add 'HKLM\SOFTWARE\Quellmark\License Manager' /reg:32 /f /v Data /t REG_SZ \
    /d "$(wine winepath -w "$logs" 2>/dev/null | tr -d '\r')" >/dev/null 2>&1

echo "== start-up of a full run"
bench/full-run.sh
echo "== log writer"
wine build/win32/LogWriterBench.exe 2>/dev/null
echo "== debug-output viewer"
wine build/win32/DebugViewBench.exe 2>/dev/null
echo "== the debug-output viewer's requests of the server (it runs under a server of its own)"
bench/server-requests.sh
echo "== log storm (64 runs x 3,000 records at once; about a minute)"
wine build/win32/LogStormBench.exe 64 3000 2>/dev/null
echo "== parse cost against length"
build/bench/bench/ParseBench --benchmark_min_time=0.2 --benchmark_color=false | grep -E '^(BM_|parse:)'
echo "== peak heap of a 32,767-character parse"
build/bench/bench/ParseHeap
