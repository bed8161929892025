#!/usr/bin/env bash
# Builds the installer test's package: make-package.sh PROGRAM WXS PACKAGE.
set -euo pipefail
program=$1 wxs=$2 package=$3
work=$package.parts
rm -rf "$work" "$package"
mkdir -p "$work"
# wixl finds a file only by a relative path: the program and the source side by side.
cp "$program" "$work/QMLicenseCmd.exe"
cp "$wxs" "$work/package.wxs"
# wixl reports a part it cannot build (an attribute it does not know, a failed assertion) and
# still exits with 0, leaving that part out of the package: any complaint fails the build.
status=0
(cd "$work" && wixl -o package.msi package.wxs) 2>"$work/wixl.err" || status=$?
if [ $status -ne 0 ] || [ -s "$work/wixl.err" ]; then
    cat "$work/wixl.err" >&2
    echo "make-package.sh: wixl could not build all of $wxs" >&2
    exit 1
fi
# wixl drops HideTarget: set the flag (8192) of the custom action's type in its table.
msiinfo export "$work/package.msi" CustomAction >"$work/CustomAction.idt"
awk 'BEGIN { FS = OFS = "\t" }
     NR > 3 && $1 == "ActivateLicence" && int($2 / 8192) % 2 == 0 { $2 += 8192 }
     { print }' "$work/CustomAction.idt" >"$work/CustomAction.hidden.idt"
mv "$work/CustomAction.hidden.idt" "$work/CustomAction.idt"
(cd "$work" && msibuild package.msi -i CustomAction.idt)
mv "$work/package.msi" "$package"
rm -rf "$work"
