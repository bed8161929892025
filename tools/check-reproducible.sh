#!/usr/bin/env bash
# Checks that the release is reproducible: two clean clones of the committed tree, in directories
# of different names and depths, built and packed with different umasks and time zones, must give
# byte-identical programs and a byte-identical ZIP. Uncommitted changes are not part of the check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/reproducible
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
    echo "note: uncommitted changes are left out; the check builds the commit $(git -C "$root" rev-parse --short HEAD)"

# build CLONE UMASK TZ: clones, builds the two programs and packs them; output in CLONE.log.
build() {
    local clone=$1
    git clone --quiet --no-hardlinks "$root" "$clone"
    (
        umask "$2"
        export TZ=$3
        cd "$clone"
        cmake --preset win32
        cmake --build --preset win32 --target qm_release
        cd build/win32 && cpack -G ZIP
    ) >"$clone.log" 2>&1 || { echo "Building $clone failed:" >&2; cat "$clone.log" >&2; return 1; }
}

first=$work/a
second=$work/second/clone-in-a-longer-path
mkdir -p "$(dirname "$second")"
# One after the other, so that the two links fall in different seconds: a time stamp shows.
build "$first" 022 UTC
build "$second" 077 Pacific/Kiritimati

version=$(sed -n 's/^project(QMLicenseCmd VERSION \([0-9.]*\) .*/\1/p' "$first/CMakeLists.txt")
status=0
for file in QMLicenseCmd.exe QMDebugView.exe "QMLicenseCmd-$version-win32.zip"; do
    if cmp -s "$first/build/win32/$file" "$second/build/win32/$file"; then
        echo "identical: $file ($(stat -c %s "$first/build/win32/$file") bytes)"
    else
        echo "DIFFERENT: $file (offset, then the two bytes in octal)"
        cmp -l "$first/build/win32/$file" "$second/build/win32/$file" | head -20 || true
        status=1
    fi
done
exit $status
