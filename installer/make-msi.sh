#!/usr/bin/env bash
# Builds the Windows Installer package from installer/QMLicenseCmd.wxs with wixl:
#   make-msi.sh WXS VERSION PACKAGE QMLicenseCmd.exe QMDebugView.exe README.md ADMINISTRATORS.md
#               REFERENCE.md
# The same inputs give the same bytes: the ProductCode follows the version, the PackageCode the
# inputs, and the summary's times are the commit's (SOURCE_DATE_EPOCH when set).
set -euo pipefail
wxs=$1 version=$2 package=$3
shift 3
work=$package.parts
rm -rf "$work" "$package"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
SOURCE_DATE_EPOCH=$("$(dirname "$0")"/release-time.sh)
# wixl finds a file only by a relative path: the files and the source side by side. The cabinet
# stores each file's time (as local time): the commit's, in UTC.
for file in "$@"; do cp "$file" "$work/"; done
cp "$wxs" "$work/package.wxs"
touch -d "@$SOURCE_DATE_EPOCH" "$work"/*
export TZ=UTC

# guid TEXT: a GUID from the SHA-1 of TEXT, shaped as a name-based (version 5) UUID.
guid() {
    local h
    h=$(printf '%s' "$1" | sha1sum | cut -c1-32 | tr a-f A-F)
    printf '%s-%s-5%s-%X%s-%s' "${h:0:8}" "${h:8:4}" "${h:13:3}" \
        $(( (16#${h:16:1} & 3) | 8 )) "${h:17:3}" "${h:20:12}"
}
product_code=$(guid "QMLicenseCmd product $version")
package_code=$(guid "QMLicenseCmd package $version $(cd "$work" && sha256sum -- * | sha256sum)")

cd "$work"
# wixl reports a part it cannot build (an attribute it does not know, a failed assertion) and
# still exits with 0, leaving that part out of the package: any complaint fails the build.
status=0 started=$(date +%s)
wixl -D "Version=$version" -D "ProductCode=$product_code" -o package.msi package.wxs \
    2>wixl.err || status=$?
ended=$(date +%s)
if [ $status -ne 0 ] || [ -s wixl.err ]; then
    cat wixl.err >&2
    echo "make-msi.sh: wixl could not build all of $wxs" >&2
    exit 1
fi

# patch TABLE AWK-PROGRAM: rewrites rows of a table; the program counts the rows it changes in n,
# and a patch that changes nothing fails (wixl's output is no longer what it undoes).
patch() {
    msiinfo export package.msi "$1" >"$1.idt"
    awk -v count="$1.count" 'BEGIN { FS = OFS = "\t"; n = 0 } '"$2"' { print }
        END { print n > count }' "$1.idt" >"$1.new"
    [ "$(cat "$1.count")" -ge 1 ] || { echo "make-msi.sh: nothing to change in $1" >&2; exit 1; }
    mv "$1.new" "$1.idt"
    msibuild package.msi -i "$1.idt"
}
# wixl 0.101 drops HideTarget: the flag (8192) on every deferred action running an installed file.
patch CustomAction 'NR > 3 && $2 % 64 == 18 && int($2 / 1024) % 2 == 1 && int($2 / 8192) % 2 == 0 {
    $2 += 8192; n++ }'
# It writes Type="expandable" as a plain string: an expandable one starts with #%.
patch Registry 'NR > 3 && $4 == "EventMessageFile" && substr($5, 1, 2) != "#%" {
    $5 = "#%" $5; n++ }'
# It puts RemoveExistingProducts after InstallFinalize: right after InstallInitialize instead,
# inside the installation's transaction, so that a failed activation's rollback puts the old
# version back (files, event source, registration) and a failed removal leaves the old one in
# place rather than both. Right after InstallValidate (WiX's default) the old version was gone
# for good before the new one failed.
patch InstallExecuteSequence 'NR > 3 && $1 == "RemoveExistingProducts" && $3 != 1501 {
    $3 = 1501; n++ }'
# It writes its own SecureCustomProperties for MajorUpgrade and refuses a second row: the
# activation's properties join that list, so that an installation run on a user's behalf keeps
# them on its server side.
patch Property 'NR > 3 && $1 == "SecureCustomProperties" && $2 !~ /QM_ARGUMENTS/ {
    sub(/\r$/, "", $2); $2 = $2 ";QM_ARGUMENTS;QM_SERIAL\r"; n++ }'

# The PackageCode and, in place of the build's time, the commit's, in the summary information.
msibuild package.msi -s "QMLicenseCmd $version" Quellmark "Intel;1033" "{$package_code}"
perl -e '
    my ($file, $from, $to, $epoch) = @ARGV;
    open(my $in, "<:raw", $file) or die; local $/; my $data = <$in>; close $in;
    my $filetime = sub { pack("Q<", ($_[0] + 11644473600) * 10000000) };
    # wixl wrote the time it ran, in whole seconds: Created and Last saved, once each.
    my $pattern = join("|", map { quotemeta($filetime->($_)) } $from .. $to);
    my $replaced = ($data =~ s/$pattern/$filetime->($epoch)/ge);
    $replaced == 2 or die "make-msi.sh: found $replaced build times in the summary, not 2\n";
    open(my $out, ">:raw", $file) or die; print $out $data; close $out;
' package.msi "$started" "$ended" "$SOURCE_DATE_EPOCH"
cd - >/dev/null
mv "$work/package.msi" "$package"
