#!/usr/bin/env bash
# tools/wine/prepare-wine-prefix.sh run|tests: makes sure the build's own Wine prefixes work.
#   run    build/win32/wineprefix for run.sh and the benchmarks, with a persistent server
#   tests  one prefix per ctest Wine slot (one per core up to 8, or QM_WINE_SLOTS of them),
#          copied from one template, and the ctest resource file that tells ctest about them
# A prefix that is missing is created; one that is unhealthy has its session restarted, and is
# built anew if that does not help. Only a prefix that these scripts created (it holds the file
# .qm-created) is ever deleted; a broken one found in its place is reported and left alone.
set -euo pipefail
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
what=${1:-}

ours() { [ -f "$1/.qm-created" ]; }
complete() { [ "$(cat "$1/.qm-complete" 2>/dev/null)" = "$(wine --version)" ]; }

# Makes room for a prefix of ours at $WINEPREFIX: deletes the one there if we made it.
clear_prefix() {
    if [ -e "$WINEPREFIX" ]; then
        if ! ours "$WINEPREFIX"; then
            echo "$WINEPREFIX does not work and was not made by these scripts: remove it" >&2
            return 1
        fi
        wineserver -k </dev/null >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
    fi
    mkdir -p "$WINEPREFIX"
    touch "$WINEPREFIX/.qm-created"
}

# wineboot -i, then the server's end, which writes the registry out.
create_prefix() {
    clear_prefix
    echo "Creating the Wine prefix $WINEPREFIX (about 15 s)"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w </dev/null >/dev/null 2>&1 || true
    wine --version >"$WINEPREFIX/.qm-complete"
}

# Wine's program and library files make up most of a prefix, are the same in every copy, and are
# never written: a copy never updates itself (.update-timestamp says "disable"). So the copies
# share them with the template as hard links and get their own of everything else, the registry
# first of all.
copy_prefix() {
    local template=$1 file
    clear_prefix
    echo "Copying the template prefix into $WINEPREFIX"
    cp -a --link "$template/dosdevices" "$template/drive_c" "$template"/*.reg "$WINEPREFIX/"
    (cd "$WINEPREFIX" && find . -type f ! -iregex "$shared_files" -print0) |
        while IFS= read -r -d '' file; do
            cp -p "$WINEPREFIX/$file" "$WINEPREFIX/$file.own"
            mv -f "$WINEPREFIX/$file.own" "$WINEPREFIX/$file"
        done
    echo disable >"$WINEPREFIX/.update-timestamp"
    wine --version >"$WINEPREFIX/.qm-complete"
}
shared_files='.*\.\(dll\|exe\|drv\|sys\|ocx\|cpl\|acm\|tlb\|nls\|vxd\|ax\|ds\|ttf\|fon\)'

# Healthy, or healthy after a restart of its session, or after remake made it anew. A working
# prefix that we did not make is used as it is, but never restarted or replaced.
check_prefix() {
    local remake=$1
    . "$tools/wine-session.sh"
    if [ -e "$WINEPREFIX" ] && { complete "$WINEPREFIX" || ! ours "$WINEPREFIX"; }; then
        if prefix_healthy; then return 0; fi
        if ours "$WINEPREFIX"; then
            echo "Restarting the session of $WINEPREFIX"
            stop_session
            if prefix_healthy; then return 0; fi
        fi
    fi
    "$remake"
    prefix_healthy || { echo "The Wine prefix $WINEPREFIX does not work." >&2; return 1; }
}

start_server() {
    # Exit code 2 says that a server already runs for the prefix, which is all we need.
    wineserver -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ]
}

# The persistent server first, where the prefix is there: the check's own program would otherwise
# start an ordinary one, which a later wineserver -p leaves as it is.
prepare_run() {
    . "$tools/wine-env.sh" run
    if [ -f "$WINEPREFIX/.qm-complete" ]; then start_server; fi
    check_prefix create_prefix
    start_server
}

# One slot per core, at most 8: beyond that the suite hardly gets faster (6.8 s with 8 slots, 12.6 s
# with 4 on 15 cores), and several checkouts testing at once share the machine.
slot_count() {
    local cores
    cores=$(nproc)
    local slots=${QM_WINE_SLOTS:-$((cores < 8 ? cores : 8))}
    [[ $slots =~ ^[1-9][0-9]*$ ]] || { echo "QM_WINE_SLOTS must be a positive number" >&2; return 1; }
    echo "$slots"
}

remake_slot() { copy_prefix "$template"; }

prepare_slot() {
    . "$tools/wine-env.sh" "$1"
    check_prefix remake_slot
}

prepare_tests() {
    local slots slot failed=0 pids=()
    slots=$(slot_count)
    . "$tools/wine-env.sh" template
    template=$WINEPREFIX
    if ! complete "$template" || [ ! -f "$template/drive_c/windows/syswow64/kernel32.dll" ]; then
        create_prefix
        # The slots were copied from the template that is gone.
        for slot in "$wine_prefixes"/[0-9]*; do
            [ -e "$slot" ] && ours "$slot" && rm -f "$slot/.qm-complete"
        done
    fi
    # The copies take their share of the template whole: none starts before it is complete.
    for ((slot = 0; slot < slots; slot++)); do
        (prepare_slot "$slot") &
        pids+=($!)
    done
    for slot in "${pids[@]}"; do wait "$slot" || failed=1; done
    # Slots beyond the count, left by a machine with more cores.
    for slot in "$wine_prefixes"/[0-9]*; do
        [ -e "$slot" ] && [ "${slot##*/}" -ge "$slots" ] && ours "$slot" || continue
        (. "$tools/wine-env.sh" "${slot##*/}" && . "$tools/wine-session.sh" && stop_session)
        rm -rf "$slot"
    done
    [ $failed -eq 0 ] || return 1
    write_resource_spec "$slots"
}

# ctest hands each Windows test one slot of the resource "wine" (see tests/CMakeLists.txt).
write_resource_spec() {
    local slots=$1 slot entries=""
    for ((slot = 0; slot < slots; slot++)); do
        entries+="${entries:+, }{\"id\": \"$slot\", \"slots\": 1}"
    done
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine": [%s]}]}\n' "$entries" \
        >"$wine_build/wine-slots.json"
}

case $what in
run) prepare_run ;;
tests) prepare_tests ;;
*)
    echo "usage: tools/wine/prepare-wine-prefix.sh run|tests" >&2
    exit 2
    ;;
esac
