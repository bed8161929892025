#!/bin/sh
# tools/wine/until-exit with a command that leaves a grandchild holding its output, as Wine's desktop and
# services do: it must end with the command, pass on all the command wrote, and exit as it did.
set -u
until_exit=${1:?tools/wine/until-exit}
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
# Then its own line: a code other than a test's 1 comes from elsewhere and says so.
[ "$(head -n 1 "$scratch/err")" = "to standard error" ] || fail "standard error: $(cat "$scratch/err")"
grep -q ' ended with status 3$' "$scratch/err" ||
    fail "no word of the status 3: $(cat "$scratch/err")"

"$until_exit" sh -c 'exit 3' child SECRET 2>"$scratch/err"
grep -q 'SECRET' "$scratch/err" && fail "the command line was repeated: $(cat "$scratch/err")"

"$until_exit" sh -c 'exit 1' 2>"$scratch/err"
[ ! -s "$scratch/err" ] || fail "a test's failure got a line of its own: $(cat "$scratch/err")"

"$until_exit" sh -c 'kill -9 $$' 2>"$scratch/err"
status=$?
[ $status -eq 137 ] || fail "a command killed by signal 9 gave $status, not 137"
grep -q 'ended by signal 9$' "$scratch/err" || fail "no word of the signal: $(cat "$scratch/err")"
"$until_exit" "$scratch/missing" 2>/dev/null
status=$?
[ $status -ne 0 ] || fail "a command that cannot be run gave 0"
exit $failed
