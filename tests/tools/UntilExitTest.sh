#!/bin/sh
# tools/until-exit with a command that leaves a grandchild holding its output, as Wine's desktop and
# services do: it must end with the command, pass on all the command wrote, and exit as it did.
set -u
until_exit=${1:?tools/until-exit}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# About 150 KB, more than a pipe holds, then a line on standard error; the grandchild waits until
# we release it (30 s at most) and then leaves a mark.
mkfifo "$scratch/grandchild.release"
head -c 150000 /dev/zero | tr '\0' 'x' | fold -w 100 >"$scratch/expected"
"$until_exit" sh -c '
    cat "$1"
    echo "to standard error" >&2
    sh -c "timeout 30 cat \"$2.release\" >/dev/null; touch \"$2.ended\"" &
    echo $! >"$2"
    exit 3' child "$scratch/expected" "$scratch/grandchild" >"$scratch/out" 2>"$scratch/err"
status=$?
[ $status -eq 3 ] || fail "exit status $status, not 3"
if [ -e "$scratch/grandchild.ended" ]; then
    fail "it waited for the grandchild"
else
    timeout 30 sh -c 'echo >"$1"' release "$scratch/grandchild.release"
fi
cmp -s "$scratch/out" "$scratch/expected" || fail "standard output not passed on whole"
[ "$(cat "$scratch/err")" = "to standard error" ] || fail "standard error: $(cat "$scratch/err")"

"$until_exit" sh -c 'kill -9 $$'
status=$?
[ $status -eq 137 ] || fail "a command killed by signal 9 gave $status, not 137"
"$until_exit" "$scratch/missing" 2>/dev/null
status=$?
[ $status -ne 0 ] || fail "a command that cannot be run gave 0"
exit $failed
