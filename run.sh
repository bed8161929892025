#!/usr/bin/env bash
# Runs QMLicenseCmd.exe under Wine with the given arguments, through the debug-output viewer, in a
# prefix of its own (not the tests' one) with the licence manager's key set up; then shows what the
# run added to the log and to the licensing journal (and, without arguments, that the application
# started).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here"
build=$here/build/win32
. tools/wine/wine-env.sh run

quiet() {  # runs a step, showing its output only when it fails
    local output
    if ! output=$("$@" 2>&1); then
        printf '%s\n' "$output" >&2
        echo "run.sh: failed: $*" >&2
        exit 1
    fi
}

quiet tools/install-deps.sh
[ -f "$build/build.ninja" ] || quiet cmake --preset win32
quiet cmake --build --preset win32 --target QMLicenseCmd QMDebugView QMLicenseManager
quiet tools/wine/prepare-wine-prefix.sh run

app=$build/licence-manager
logs=$build/logs
journal=$build/licensing-journal.txt
mkdir -p "$logs"
touch "$logs/Legacy.log" "$journal" "$app/started.log"

windows_path() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }
key='HKLM\SOFTWARE\Quellmark\License Manager'
quiet wine reg add "$key" /v Root /t REG_SZ /d "$(windows_path "$app")" /f /reg:32
quiet wine reg add "$key" /v Data /t REG_SZ /d "$(windows_path "$logs")" /f /reg:32
export QM_LICENSING_JOURNAL
QM_LICENSING_JOURNAL=$(windows_path "$journal")

size() { stat -c %s "$1"; }
show_added() {  # what a run appended to a file
    if [ "$(size "$1")" -gt "$2" ]; then tail -c +$(($2 + 1)) "$1"; else echo "(none)"; fi
}
log_before=$(size "$logs/Legacy.log")
journal_before=$(size "$journal")
started_before=$(size "$app/started.log")

echo "== Debug output of QMLicenseCmd.exe $*"
status=0
(cd "$build" && wine ./QMDebugView.exe QMLicenseCmd.exe "$@") || status=$?
echo "== Exit code: $status"

if [ $# -eq 0 ]; then
    # The program does not wait for the application; give it a moment to note its start.
    for _ in $(seq 50); do
        [ "$(size "$app/started.log")" -gt "$started_before" ] && break
        sleep 0.1
    done
    echo "== Licence-manager application started (${app#"$here"/}/started.log)"
    show_added "$app/started.log" "$started_before"
fi
echo "== Log records added to ${logs#"$here"/}/Legacy.log"
show_added "$logs/Legacy.log" "$log_before"
echo "== Licensing journal lines added to ${journal#"$here"/}"
show_added "$journal" "$journal_before"
exit $status
