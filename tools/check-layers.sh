#!/bin/bash
# check-layers.sh [ROOT]: fails when a source file includes something above its layer.
#   entry/ -> commandline/ -> log/ -> platform/ -> exception/, text/ (the lowest layer)
# A layer includes only its own folder and those below it; platform/ alone also reaches the
# licensing library's headers (standins/licensing/include), for which the maker's take their place.
# The stand-ins include only themselves and the lowest layer. The viewer (viewer/) includes nothing
# of entry/, commandline/ or log/, and its portable core (viewer/core/) no windows.h. An include
# that resolves to no file is an error, so that a new include path cannot hide an arrow.
set -u
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root" || exit 2
# Where the build puts headers on the include path, besides the root and the including folder.
include_dirs="exception text platform/fake platform/win32 standins/licensing/include
              standins/licensing/src viewer/core viewer/fake viewer/win32"
# Headers that the build generates, beside the folder whose source they come from: the message
# compiler's header of entry/'s message table.
generated="entry/QMLicenseCmdEvents.h"
failed=0

# The path, relative to the root, of what file includes as name; empty when there is none.
resolve() {
    local file=$1 name=${2#<} dir candidate
    for dir in "$(dirname "$file")" . $include_dirs; do
        candidate=$dir/$name
        if [ -f "$candidate" ]; then
            realpath -m --relative-to=. "$candidate"
            return
        fi
    done
}

# The layer a path belongs to: entry, commandline, log, platform, bottom, standins, viewer, other
# (the tests, which may include anything).
layer() {
    case /$1 in
    /viewer/*) echo viewer ;;
    /entry/*) echo entry ;;
    /commandline/*) echo commandline ;;
    /log/*) echo log ;;
    /platform/*) echo platform ;;
    /exception/* | /text/*) echo bottom ;;
    /standins/*) echo standins ;;
    *) echo other ;;
    esac
}

# What a file of the layer may include, as a list of layers.
allowed() {
    case $1 in
    entry) echo "entry commandline log platform bottom" ;;
    commandline) echo "commandline log platform bottom" ;;
    log) echo "log platform bottom" ;;
    platform) echo "platform bottom standins-headers" ;;
    bottom) echo "bottom" ;;
    standins) echo "standins bottom" ;;
    viewer) echo "viewer bottom protocol" ;;
    esac
}

fail() {
    echo "check-layers: $*"
    failed=1
}

files=$(find entry commandline log platform exception text standins viewer \
             -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) 2>/dev/null | sort -u)
for file in $files; do
    from=$(layer "$file")
    case /$file in
    */viewer/core/*)
        if grep -qiE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<windows\.h>' "$file"; then
            fail "$file includes windows.h: the viewer's core is portable"
        fi
        ;;
    esac
    while IFS= read -r name; do
        target=$(resolve "$file" "$name")
        case " $generated " in *" $(dirname "$file")/$name "*) target=$(dirname "$file")/$name ;; esac
        if [ -z "$target" ]; then
            # A header in angle brackets that is no file of the tree is the system's.
            [ "${name#<}" = "$name" ] && fail "$file includes \"$name\", which is no file of the tree"
            continue
        fi
        to=$(layer "$target")
        case $target in standins/licensing/include/*) [ "$from" = standins ] || to=standins-headers ;; esac
        # The viewer reads the debug-output protocol as the program writes it, and nothing else of
        # the program.
        [ "$target" = platform/DebugOutputProtocol.h ] && [ "$from" = viewer ] && to=protocol
        case " $(allowed "$from") " in
        *" $to "*) ;;
        *) fail "$file includes $target: $from may include only $(allowed "$from")" ;;
        esac
    # Quoted names as they stand, names in angle brackets marked with their "<": the project's root
    # is on every include path, so <entry/RunProgram.h> reaches up as well as "entry/RunProgram.h".
    done < <(sed -nE -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' \
                 -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>.*/<\1/p' "$file")
done
[ $failed -eq 0 ] && echo "check-layers: $(echo "$files" | wc -l) files, no include above its layer"
exit $failed
