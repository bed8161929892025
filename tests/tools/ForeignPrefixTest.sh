#!/bin/sh
# The Wine scripts never use, restart or delete a prefix they did not make: not the caller's
# WINEPREFIX, and not a broken prefix found where the build's own belongs. Runs a copy of tools/ in
# a scratch tree, so that the build's real prefixes are not involved; Wine is not started.
set -u
tools=${1:?the tools directory}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R "$tools" "$scratch/tools"
mkdir -p "$scratch/user-prefix" "$scratch/build/win32/wineprefix"
echo mine >"$scratch/user-prefix/file"
echo found >"$scratch/build/win32/wineprefix/file"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

chosen=$(WINEPREFIX=$scratch/user-prefix bash -c ". '$scratch/tools/wine/wine-env.sh' run && echo \$WINEPREFIX" 2>&1)
[ "$chosen" = "$scratch/build/win32/wineprefix" ] || fail "wine-env.sh run chose '$chosen'"
chosen=$(WINEPREFIX=$scratch/user-prefix bash -c ". '$scratch/tools/wine/wine-env.sh' 3 && echo \$WINEPREFIX" 2>&1)
[ "$chosen" = "$scratch/build/win32/wine-prefixes/3" ] || fail "wine-env.sh 3 chose '$chosen'"

if WINEPREFIX=$scratch/user-prefix "$scratch/tools/wine/prepare-wine-prefix.sh" run >"$scratch/out" 2>&1; then
    fail "prepare-wine-prefix.sh run took a broken prefix it did not make"
fi
grep -q "was not made by these scripts" "$scratch/out" || fail "no word of the found prefix: $(cat "$scratch/out")"
[ "$(cat "$scratch/build/win32/wineprefix/file" 2>/dev/null)" = found ] || fail "the found prefix was changed"
[ "$(cat "$scratch/user-prefix/file" 2>/dev/null)" = mine ] || fail "the caller's WINEPREFIX was changed"
exit $failed
