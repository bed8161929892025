#!/usr/bin/env bash
# Creates the build's own 64-bit Wine prefix and starts a persistent wineserver with its services,
# all detached from our output: test runners that capture output would otherwise wait for them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/win32/wineprefix}
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX (about 10 s)"
    wineboot -i </dev/null >/dev/null 2>&1
fi
# Exit code 2 says that a server already runs for the prefix, which is all we need.
wineserver -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ]
wine cmd /c exit </dev/null >/dev/null 2>&1
