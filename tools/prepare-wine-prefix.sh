#!/usr/bin/env bash
# Makes sure the Wine prefix (tools/wine-env.sh) works, creating it anew when it is missing or
# broken, and starts a persistent wineserver with its services, all detached from our output: test
# runners that capture output would otherwise wait for them.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

start_server() {
    # Exit code 2 says that a server already runs for the prefix, which is all we need.
    wineserver -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ]
}
# An interrupted wineboot leaves a prefix behind that has its registry but no working 32-bit side.
# Running a program also warms the prefix for the runs that follow.
works() {
    [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] && start_server &&
        wine cmd /c exit 0 </dev/null >/dev/null 2>&1
}

if ! works; then
    echo "Creating the Wine prefix $WINEPREFIX (about 10 s)"
    wineserver -k </dev/null >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    works || { echo "The Wine prefix $WINEPREFIX does not work." >&2; exit 1; }
fi
