#!/usr/bin/env bash
# Checks that the release is reproducible: two clean clones of the committed tree, in directories
# of different names and depths, built and packed with different umasks and time zones, must give
# byte-identical programs, ZIP and MSI; then both signed with one throwaway certificate, the
# password from QM_SIGN_PASSWORD, must give byte-identical signed programs, ZIP and MSI, with the
# password nowhere in the build trees or their logs. Uncommitted changes are not part of the check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/reproducible
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
# Outside a Git checkout (a source archive) the tree is copied as it is, without its builds.
in_git=false
if git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1; then
    in_git=true
    [ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
        echo "note: uncommitted changes are left out; the check builds the commit $(git -C "$root" rev-parse --short HEAD)"
fi

# build CLONE UMASK TZ [CMAKE-ARGS...]: clones (once), builds the release and packs it; output in
# CLONE.log.
build() {
    local clone=$1 mask=$2 zone=$3
    shift 3
    if [ ! -d "$clone" ] && $in_git; then
        git clone --quiet --no-hardlinks "$root" "$clone"
    elif [ ! -d "$clone" ]; then
        mkdir -p "$clone" && tar -C "$root" --exclude=./build -cf - . | tar -C "$clone" -xf -
    fi
    # Chained: set -e does not stop a subshell on the left of ||, which went on to pack the files
    # of the build before.
    (
        umask "$mask" && export TZ=$zone && cd "$clone" &&
            cmake --preset win32 "$@" &&
            cmake --build --preset win32 --target qm_release &&
            cd build/win32 && cpack -G ZIP
    ) >>"$clone.log" 2>&1 || { echo "Building $clone failed:" >&2; cat "$clone.log" >&2; return 1; }
}

first=$work/a
second=$work/second/clone-in-a-longer-path
mkdir -p "$(dirname "$second")"
version=$(sed -n 's/^project(QMLicenseCmd VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
status=0
# compare LABEL FILE...: each file, relative to build/win32, byte for byte in the two clones.
compare() {
    local label=$1 file
    shift
    for file in "$@"; do
        if cmp -s "$first/build/win32/$file" "$second/build/win32/$file"; then
            echo "identical, $label: $file ($(stat -c %s "$first/build/win32/$file") bytes)"
        else
            echo "DIFFERENT, $label: $file (offset, then the two bytes in octal)"
            cmp -l "$first/build/win32/$file" "$second/build/win32/$file" | head -20 || true
            status=1
        fi
    done
}
packages="QMLicenseCmd-$version-win32.zip QMLicenseCmd-$version-win32.msi"

# One after the other, so that the two links fall in different seconds: a time stamp shows.
build "$first" 022 UTC
build "$second" 077 Pacific/Kiritimati
compare unsigned QMLicenseCmd.exe QMDebugView.exe release/QMLicenseCmd.exe \
    release/QMDebugView.exe $packages

# DEVELOPERS.md's release block, as it stands there, runs from top to bottom in a built clone.
block=$(awk '/^## Making a release/ { inside = 1 } inside && /^```sh/ { code = 1; next }
             code && /^```/ { exit } code' "$first/DEVELOPERS.md")
if (cd "$first" && bash -euo pipefail -c "${block//DIR/$work/installed}") >"$work/block.log" 2>&1 &&
    [ "$(ls "$work/installed" | tr '\n' ' ')" = "ADMINISTRATORS.md QMDebugView.exe QMLicenseCmd.exe README.md REFERENCE.md " ]; then
    echo "DEVELOPERS.md's release block ran from top to bottom"
else
    echo "DEVELOPERS.md's RELEASE BLOCK FAILED:"
    cat "$work/block.log"
    status=1
fi

export QM_SIGN_PASSWORD="reproducible-check $$-$RANDOM"
"$root/tests/installer/make-certificate.sh" "$work" <<<"$QM_SIGN_PASSWORD"
build "$first" 022 UTC -DQM_SIGN_PKCS12="$work/signer.p12"
sleep 1  # the signatures of the second build in another second
build "$second" 077 Pacific/Kiritimati -DQM_SIGN_PKCS12="$work/signer.p12"
compare signed release/QMLicenseCmd.exe release/QMDebugView.exe $packages
if cmp -s "$first/build/win32/release/QMLicenseCmd.exe" "$first/build/win32/QMLicenseCmd.exe"; then
    echo "NOT SIGNED: release/QMLicenseCmd.exe is the linked program"
    status=1
fi

# A failed signing (a wrong password; the certificate touched, so that the release is signed
# anew) fails the build and leaves nothing in release/ that cpack could pack unsigned, nor the
# README that calls the programs signed, nor an MSI.
touch "$work/signer.p12"
if (cd "$first" && QM_SIGN_PASSWORD=wrong cmake --build --preset win32 --target qm_release) \
        >"$work/wrong-password.log" 2>&1; then
    echo "SIGNED WITH A WRONG PASSWORD: the build succeeded"
    status=1
elif left=$(cd "$first/build/win32" && ls release/*.exe release/README.md *.msi 2>/dev/null || true)
    [ -n "$left" ]; then
    echo "A FAILED SIGNING LEFT: $left"
    status=1
elif (cd "$first/build/win32" && cpack -G ZIP) >>"$work/wrong-password.log" 2>&1; then
    echo "CPACK PACKED after a failed signing"
    status=1
else
    echo "a wrong password: the build fails, release/ holds no program and no README, cpack fails"
fi
if grep -rlF "$QM_SIGN_PASSWORD" "$first" "$second" "$first.log" "$second.log"; then
    echo "THE PASSWORD is in the files above"
    status=1
else
    echo "the password is in neither build tree nor log"
fi
exit $status
