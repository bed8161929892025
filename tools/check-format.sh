#!/usr/bin/env bash
# check-format.sh [--list] [ROOT]: fails, naming each file, when a C++ source of the tree is not as
# clang-format writes it with the root's .clang-format; --list prints the files it checks. The
# files are every .h and .cpp of the source folders; the generated table (.inc) is left as its
# generator writes it.
set -u
list=0
if [ "${1:-}" = --list ]; then
    list=1
    shift
fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root" || exit 2
files=$(find entry commandline log platform exception text standins viewer tests bench \
             -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
if [ $list -eq 1 ]; then
    echo "$files"
    exit 0
fi
# One clang-format for all the files; it names each place that it would change.
out=$(echo "$files" | xargs clang-format --style=file --dry-run --Werror 2>&1)
code=$?
if [ $code -ne 0 ]; then
    named=$(echo "$out" | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u)
    if [ -n "$named" ]; then
        echo "$named" | sed 's/^/check-format: not as clang-format writes it: /'
        echo "check-format: make it so with clang-format -i FILE"
    else
        echo "check-format: clang-format failed ($code): $out"
    fi
    exit 1
fi
echo "check-format: $(echo "$files" | wc -l) files as clang-format writes them"
