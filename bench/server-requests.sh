#!/usr/bin/env bash
# Counts the requests that QMDebugView --listen --time --output FILE and the minimal listener each
# make of Wine's server while one writer writes 2,000 messages, and the writer's own. Every wait and
# event of the protocol goes through that one server, so a listener's requests beyond the
# protocol's two per message (the wait and the hand-back) slow every writer: the throughput
# benchmark measures that cost with the machine's noise, this count without it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$here/build/win32
messages=2000
"$here/tools/wine/prepare-wine-prefix.sh" run
. "$here/tools/wine/wine-env.sh" run
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

# The listener's requests from the writer's first open of the buffer to the writer's last request,
# and the writer's, from the server's trace: "TID: request( ... )", a reply "TID: request() = ...".
count_requests() {
    awk '
    function field(text, key,    at) {
        at = index(text, key "=")
        return at == 0 ? "" : substr(text, at + length(key) + 1, 4)
    }
    /^[0-9a-f][0-9a-f][0-9a-f][0-9a-f]: [a-z_]+\(/ {
        tid = substr($0, 1, 4)
        rest = substr($0, 7)
        name = substr(rest, 1, index(rest, "(") - 1)
        args = substr(rest, length(name) + 2)
        if (substr(args, 1, 1) == ")") {  # a reply: it names the threads of each process
            if (name == "init_first_thread") pid[field(args, "tid")] = field(args, "pid")
            else if (name == "new_thread" && (tid in pid)) pid[field(args, "tid")] = pid[tid]
            next
        }
        p = (tid in pid) ? pid[tid] : "?"
        if (name == "create_mapping" && index(args, "DBWIN_BUFFER")) listener = p
        if (name == "open_mapping" && index(args, "DBWIN_BUFFER")) { writer[p] = 1; began = 1 }
        if (!began) next
        if (p == listener) listened++
        if (p in writer) { written++; listenedByThen = listened }
    }
    END { printf "%d %d\n", listenedByThen, written }' "$1"
}

# Runs the listener under a server of its own that traces every request, then one writer.
trace() {
    local out=$1
    shift
    wineserver -k 2>/dev/null || true
    wineserver -w
    # The server inherits the standard error of the process that starts it.
    WINEDEBUG=+server wine "$@" >/dev/null 2>"$out" &
    for _ in $(seq 300); do
        grep -q 'DBWIN_BUFFER_READY' "$out" && break
        sleep 0.1
    done
    grep -q 'DBWIN_BUFFER_READY' "$out" || { echo "server requests: the listener did not start" >&2; exit 1; }
    WINEDEBUG=+server wine "$build/DebugStringWriter.exe" $messages w >/dev/null 2>&1
    wineserver -k
    wait || true
}

file=$(wine winepath -w "$work/viewer.log" 2>/dev/null | tr -d '\r')
trace "$work/minimal.trace" "$build/MinimalListener.exe"
read -r minimal writer < <(count_requests "$work/minimal.trace")
trace "$work/viewer.trace" "$build/QMDebugView.exe" --listen --time --output "$file" --seconds 60
read -r viewer viewerWriter < <(count_requests "$work/viewer.trace")
delivered=$(grep -c '\] w ' "$work/viewer.log" || true)
awk -v m="$minimal" -v v="$viewer" -v w="$writer" -v vw="$viewerWriter" -v n=$messages \
    -v d="$delivered" 'BEGIN {
    printf "server requests per message, one writer of %d: viewer %.2f, minimal listener " \
           "%.2f (goal: at most as many); the writer %.2f and %.2f; %d delivered to the file\n",
           n, v / n, m / n, vw / n, w / n, d }'
