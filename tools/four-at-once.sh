#!/usr/bin/env bash
# tools/four-at-once.sh [N]: makes N (default 4) fresh clones of the current commit in a temporary
# directory and runs their set-up (build, Wine prefixes) and their Windows suites all at the same
# time, as parallel work in separate trees does. Reports each clone's verdict and times, and exits
# non-zero unless all passed. The clones, their prefixes and their sessions go afterwards.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
count=${1:-4}
commit=$(git -C "$here" rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/four-at-once.XXXXXX")

clean_up() {
    local clone
    for clone in "$work"/*/; do
        [ -x "$clone/tools/wine/stop-wine-sessions.sh" ] && "$clone/tools/wine/stop-wine-sessions.sh"
    done
    rm -rf "$work"
}
trap clean_up EXIT

# Each clone makes a template prefix of 1.3 GB, its slots and a build: 2 GB is ample.
free_kb=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -lt $((count * 2 * 1024 * 1024)) ]; then
    echo "four-at-once: $count clones need $((count * 2)) GB in $work; $((free_kb / 1024 / 1024)) GB free" >&2
    exit 2
fi

milliseconds() { echo $(($(date +%s%N) / 1000000)); }

# One clone's run, its output in its own log; the last line says what became of it.
run_clone() {
    local clone=$work/$1 start setup suite status=0
    start=$(milliseconds)
    git clone -q "$here" "$clone" && git -C "$clone" checkout -q "$commit" && cd "$clone" &&
        cmake --preset win32 >/dev/null &&
        cmake --build --preset win32 >/dev/null && tools/wine/prepare-wine-prefix.sh tests ||
        status=2
    setup=$(milliseconds)
    [ $status -eq 0 ] && { ctest --preset win32 || status=1; }
    suite=$(milliseconds)
    case $status in
    0) echo "RESULT passed" ;;
    1) echo "RESULT FAILED" ;;
    *) echo "RESULT set-up FAILED" ;;
    esac
    echo "TIMES set-up $(((setup - start) / 1000)) s, Windows suite $(((suite - setup) / 1000)).$((((suite - setup) % 1000) / 100)) s"
    return $status
}

# Once, before the clones: several package installations at once would fight over the lock.
"$here/tools/install-deps.sh" || exit 2
start=$(milliseconds)
pids=()
for ((i = 1; i <= count; i++)); do
    run_clone "$i" >"$work/$i.log" 2>&1 &
    pids+=($!)
done
failed=0
for ((i = 1; i <= count; i++)); do
    wait "${pids[i - 1]}" || failed=1
done
kept=""
for ((i = 1; i <= count; i++)); do
    if ! grep -q '^RESULT passed' "$work/$i.log"; then
        # A failure's whole story outlives the clones.
        [ -n "$kept" ] || kept=$(mktemp -d "${TMPDIR:-/tmp}/four-at-once-failed.XXXXXX")
        cp "$work/$i.log" "$kept/clone-$i.log"
        cp "$work/$i/build/win32/Testing/Temporary/LastTest.log" "$kept/clone-$i-LastTest.log" 2>/dev/null
        grep -E '\*\*\*Failed|\*\*\*Timeout' "$work/$i.log"
    fi
    echo "clone $i: $(grep '^RESULT' "$work/$i.log" | cut -d' ' -f2-); $(grep '^TIMES' "$work/$i.log" | cut -d' ' -f2-)"
done
[ -z "$kept" ] || echo "the failed clones' logs are kept in $kept"
echo "all $count clones: $((($(milliseconds) - start) / 1000)) s"
exit $failed
