#!/usr/bin/env bash
# A source tree without Git history, as a source archive unpacks: without-git-test.sh SOURCE-DIR
# BUILD-DIR. The installer's scripts and their signing test are copied out of any Git checkout
# (and out of the source tree, which may lie inside one) and run there, with the build's programs:
# the release time falls back to 1980-01-01, and the signing still passes.
set -euo pipefail
source_dir=$1 build=$2
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/tests"
cp -r "$source_dir/installer" "$copy/"
cp -r "$source_dir/tests/installer" "$copy/tests/"
if git -C "$copy" rev-parse --show-toplevel >/dev/null 2>&1; then
    echo "FAILED: $copy lies inside a Git checkout" >&2
    exit 1
fi
[ "$("$copy/installer/release-time.sh")" = 315532800 ] ||
    { echo "FAILED: the release time outside Git is not 1980-01-01" >&2; exit 1; }
"$copy/tests/installer/signing-test.sh" "$build" "$copy/work"
