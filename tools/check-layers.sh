#!/bin/bash
# check-layers.sh [ROOT]: fails when a source file includes something above its layer.
#   entry/ -> commandline/ -> log/ -> platform/ -> exception/, text/ (the lowest layer)
# A layer includes only its own folder and those below it; platform/ alone also reaches the
# licensing library's headers (standins/licensing/include), for which the maker's take their place.
# The stand-ins include only themselves and the lowest layer. The viewer (viewer/) includes of the
# program only the debug-output protocol; its portable core (viewer/core/) includes nothing of its
# real calls (viewer/win32/) or its fake (viewer/fake/), which both include the core. windows.h is
# included only by the Windows adapters (platform/win32/, viewer/win32/), the entry point and the
# stand-ins, which lie outside the system. The thin-call headers (platform/*.h,
# viewer/core/Sys*.h) hold no #if: the build, not the header, chooses the calls behind them. An
# include that resolves to no file is an error, so that a new include path cannot hide an arrow.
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

# Each helper sets REPLY rather than printing, so that the loop below starts no process per
# include: the check runs a dozen times in its own test.

# REPLY: the relative path without its "." parts and with each "dir/.." taken out.
normalise() {
    local part
    local -a parts kept=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
        '' | .) ;;
        ..) if [ ${#kept[@]} -gt 0 ] && [ "${kept[-1]}" != .. ]; then unset 'kept[-1]'; else kept+=(..); fi ;;
        *) kept+=("$part") ;;
        esac
    done
    local IFS=/
    REPLY="${kept[*]}"
}

# REPLY: the path, relative to the root, of what file includes as name; empty when there is none.
resolve() {
    local file=$1 name=${2#<} dir
    for dir in "${file%/*}" . $include_dirs; do
        if [ -f "$dir/$name" ]; then
            normalise "$dir/$name"
            return
        fi
    done
    REPLY=
}

# REPLY: the layer a path belongs to: entry, commandline, log, platform, bottom, standins,
# viewer-core, viewer-win32, viewer-fake, viewer (the rest of viewer/), other (the tests, which may
# include anything).
layer() {
    case /$1 in
    /viewer/core/*) REPLY=viewer-core ;;
    /viewer/win32/*) REPLY=viewer-win32 ;;
    /viewer/fake/*) REPLY=viewer-fake ;;
    /viewer/*) REPLY=viewer ;;
    /entry/*) REPLY=entry ;;
    /commandline/*) REPLY=commandline ;;
    /log/*) REPLY=log ;;
    /platform/*) REPLY=platform ;;
    /exception/* | /text/*) REPLY=bottom ;;
    /standins/*) REPLY=standins ;;
    *) REPLY=other ;;
    esac
}

# REPLY: what a file of the layer may include, as a list of layers.
allowed() {
    case $1 in
    entry) REPLY="entry commandline log platform bottom" ;;
    commandline) REPLY="commandline log platform bottom" ;;
    log) REPLY="log platform bottom" ;;
    platform) REPLY="platform bottom standins-headers" ;;
    bottom) REPLY="bottom" ;;
    standins) REPLY="standins bottom" ;;
    viewer-core) REPLY="viewer-core bottom protocol" ;;
    viewer-win32) REPLY="viewer-win32 viewer-core bottom protocol" ;;
    viewer-fake) REPLY="viewer-fake viewer-core bottom protocol" ;;
    viewer) REPLY="viewer viewer-core bottom protocol" ;;
    esac
}

fail() {
    echo "check-layers: $*"
    failed=1
}

files=$(find entry commandline log platform exception text standins viewer \
             -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) 2>/dev/null | sort -u)
# Quoted names as they stand, names in angle brackets marked with their "<": the project's root is
# on every include path, so <entry/RunProgram.h> reaches up as well as "entry/RunProgram.h".
quoted='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
angled='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>'
while IFS= read -r hit; do
    file=${hit%%:*} line=${hit#*:}
    if [[ $line =~ $quoted ]]; then
        name=${BASH_REMATCH[1]}
    elif [[ $line =~ $angled ]]; then
        name="<${BASH_REMATCH[1]}"
    else
        continue
    fi
    if [ "${name,,}" = "<windows.h" ]; then
        case /$file in
        /platform/win32/* | /viewer/win32/* | /entry/wWinMain.cpp | /standins/*) ;;
        *) fail "$file includes windows.h: only the Windows adapters and the entry point may" ;;
        esac
    fi
    resolve "$file" "$name"
    target=$REPLY
    case " $generated " in *" ${file%/*}/$name "*) target=${file%/*}/$name ;; esac
    if [ -z "$target" ]; then
        # A header in angle brackets that is no file of the tree is the system's.
        [ "${name#<}" = "$name" ] && fail "$file includes \"$name\", which is no file of the tree"
        continue
    fi
    layer "$file"
    from=$REPLY
    layer "$target"
    to=$REPLY
    case $target in standins/licensing/include/*) [ "$from" = standins ] || to=standins-headers ;; esac
    # The viewer reads the debug-output protocol as the program writes it, and nothing else of the
    # program.
    [ "$target" = platform/DebugOutputProtocol.h ] && [ "${from%%-*}" = viewer ] && to=protocol
    allowed "$from"
    case " $REPLY " in
    *" $to "*) ;;
    *) fail "$file includes $target: $from may include only $REPLY" ;;
    esac
done < <(echo "$files" | xargs grep -HE '^[[:space:]]*#[[:space:]]*include' /dev/null)
thin_calls=$(echo "$files" | grep -E '^(platform/[^/]+|viewer/core/Sys[^/]*)\.h$')
while IFS= read -r hit; do
    [ -n "$hit" ] && fail "${hit%%:*} has #if: a thin-call header is the same on every build"
done < <(echo "$thin_calls" | xargs grep -HE '^[[:space:]]*#[[:space:]]*if' /dev/null)
[ $failed -eq 0 ] && echo "check-layers: $(echo "$files" | wc -l) files, no include above its layer"
exit $failed
