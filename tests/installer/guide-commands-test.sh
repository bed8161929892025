#!/usr/bin/env bash
# The commands of the administrators' quick start (README.md) and guide (ADMINISTRATORS.md), run as
# they stand under Wine: guide-commands-test.sh CASE PACKAGE WORKDIR, where CASE is
#   commands  every command block that Wine can run, each as a batch file beside the package, with
#             what it is said to do checked after it; the blocks that Wine cannot run are named in
#             DEVELOPERS.md; the names, codes and versions in the documents are the package's; the
#             shipped documents speak of Windows only
#   detailed  what the guide says of the detailed exit codes that the package asks for: the
#             installation's run asks for them, and the script's run with them records no error
# Each block follows a line <!-- command: NAME -->. One installation at a time per prefix (the case
# holds its ctest Wine slot); what a case installs, creates or sets it removes, also when it fails.
set -euo pipefail
case_name=$1 package=$2 work=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tools=$source_dir/tools/wine
build=$(dirname "$package")
. "$tools/wine-env.sh" ctest
wine_run() { "$tools/wine-run" "$@" </dev/null; }
fail() { echo "FAILED: $*" >&2; exit 1; }

guides="README.md ADMINISTRATORS.md"
# Blocks that Wine cannot run, each named with its reason in DEVELOPERS.md ("The guide's commands").
by_reading="repair events-machine events-machine-powershell events-1001 events-1001-powershell
    events-export viewer-capture signature"
by_running="install-activate install detect-product detect-upgradecode uninstall-package
    uninstall-product startup-script run-program event-source event-source-remove registry-values
    registry-query"

rm -rf "$work"
mkdir -p "$work/blocks" "$work/share"

# The blocks, NAME.txt each; a name that two documents use must hold the same commands in both.
for guide in $guides; do
    awk -v out="$work/blocks" -v guide="$guide" '
        function bad(why) { print guide ":" NR ": " why > "/dev/stderr"; failed = 1 }
        /^ *```(bat|powershell)$/ && !inside {
            if (marked == "") bad("a command block without a <!-- command: NAME --> line before it")
            inside = 1; indent = index($0, "`") - 1; file = out "/" marked "." guide; next
        }
        /^ *```$/ && inside { inside = 0; marked = ""; close(file); next }
        inside { print substr($0, indent + 1) > file; next }
        match($0, /<!-- command: [a-z0-9-]+ -->/) { marked = substr($0, RSTART + 14, RLENGTH - 18); next }
        /[^ ]/ { marked = "" }
        END { exit failed }' "$source_dir/$guide" || fail "$guide has a block without its name"
done
for block in "$work/blocks"/*.*.md; do
    name=$(basename "$block" | cut -d. -f1)
    if [ -e "$work/blocks/$name.txt" ]; then
        cmp -s "$block" "$work/blocks/$name.txt" || fail "the block $name differs between the documents"
    else
        cp "$block" "$work/blocks/$name.txt"
    fi
done
named=$(cd "$work/blocks" && ls -- *.txt | sed 's/\.txt$//' | sort)
expected=$(printf '%s\n' $by_reading $by_running | sort)
[ "$named" = "$expected" ] || fail "the documents' blocks are not the ones this test knows:
$(diff <(echo "$expected") <(echo "$named") || true)"
for name in $by_reading; do
    grep -qF "\`$name\`" "$source_dir/DEVELOPERS.md" ||
        fail "DEVELOPERS.md does not name the block $name, checked by reading"
done
# Every msiexec command in the text and the tables (the tools' entries), one that names the package
# or a product code, is a line of a block.
cat "$work/blocks"/*.txt >"$work/all-blocks"
grep -ohE '`msiexec [^`]*(\.msi|\})[^`]*`' $(for g in $guides; do echo "$source_dir/$g"; done) |
    tr -d '`' | sort -u | while IFS= read -r command; do
    grep -qxF -- "$command" "$work/all-blocks" ||
        fail "'$command' in the text is no line of a command block"
done

# table NAME: a table of the package, without its three header lines.
table() { msiinfo export "$package" "$1" | tr -d '\r' | tail -n +4; }
property() { table Property | awk -F'\t' -v p="$1" '$1 == p { print $2 }'; }
product_code=$(property ProductCode) upgrade_code=$(property UpgradeCode)
version=$(property ProductVersion)
# packed GUID: as Windows Installer keys it, the first three groups reversed, then each byte's
# two digits swapped.
packed() {
    local g=${1//[\{\}-]/} out="" i
    for i in 7 6 5 4 3 2 1 0 11 10 9 8 15 14 13 12; do out+=${g:$i:1}; done
    for ((i = 16; i < 32; i += 2)); do out+=${g:i+1:1}${g:i:1}; done
    echo "$out"
}
# The documents name this package, its codes and its version, and no other.
for guide in $guides; do
    text=$source_dir/$guide
    names=$(grep -oE 'QMLicenseCmd-[0-9][0-9.]*-win32\.msi' "$text" | sort -u)
    [ "$names" = "$(basename "$package")" ] || fail "$guide names the package '$names', the build is $(basename "$package")"
    codes=$(grep -oE '\{[0-9A-F-]{36}\}' "$text" | sort -u)
    for code in $codes; do
        [ "$code" = "$product_code" ] || [ "$code" = "$upgrade_code" ] ||
            fail "$guide names $code, which is neither the ProductCode $product_code nor the UpgradeCode $upgrade_code"
    done
    grep -qF "$product_code" "$text" || fail "$guide does not name the ProductCode $product_code"
    grep -qF "$upgrade_code" "$text" || fail "$guide does not name the UpgradeCode $upgrade_code"
done
grep -qF "$(packed "$upgrade_code")" "$work/blocks/detect-upgradecode.txt" ||
    fail "detect-upgradecode does not query the packed UpgradeCode $(packed "$upgrade_code")"
grep -qF "product code of version $version " "$source_dir/ADMINISTRATORS.md" ||
    fail "ADMINISTRATORS.md gives no product code of version $version"
grep -qF "file version $version.0 " "$source_dir/ADMINISTRATORS.md" ||
    fail "ADMINISTRATORS.md gives no file version $version.0"
# The shipped documents speak of Windows: no Wine, no build tree, no scripts of the repository, and
# the guide and the reference point to no document that stays behind.
for file in README.md ADMINISTRATORS.md REFERENCE.md; do
    if grep -nwE 'Wine|run\.sh|test\.sh|build/[a-z0-9]+' "$build/release/$file"; then
        fail "the shipped $file speaks of the repository or of Wine (above)"
    fi
done
for file in ADMINISTRATORS.md REFERENCE.md; do
    if grep -nE 'DEVELOPERS\.md|HOWTO\.md|ARCHITECTURE\.md' "$build/release/$file"; then
        fail "the shipped $file points to a document that does not ship (above)"
    fi
done

# What the blocks touch in the prefix, and the program's log as the guide sets it.
drive_c=$WINEPREFIX/drive_c
program_dir="$drive_c/Program Files (x86)/Quellmark/License Command"
data_dir=$drive_c/ProgramData/Quellmark
log=$data_dir/Logs/Legacy.log
event_source_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\QMLicenseCmd'
licence_manager_key='HKLM\SOFTWARE\Quellmark\License Manager'
temp_logs="QMLicenseCmd-install.log QMLicenseCmd-uninstall.log"
serial=1234-5678
journal=$work/journal.txt
registered() {  # (Wine's reg.exe finds no key here with /reg:64; the default view is the 64-bit one.)
    wine_run reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code" >/dev/null 2>&1
}
drop_key() {  # the licence manager's key, and the vendor's when nothing else is in it
    wine_run reg delete "$licence_manager_key" /reg:32 /f >/dev/null 2>&1 || true
    if ! wine_run reg query 'HKLM\SOFTWARE\Quellmark' /reg:32 /s 2>/dev/null | tr -d '\r' | grep -q .; then
        wine_run reg delete 'HKLM\SOFTWARE\Quellmark' /reg:32 /f >/dev/null 2>&1 || true
    fi
}
[ ! -e "$data_dir" ] || fail "$data_dir is there before the case (left over from an earlier run?)"
[ ! -e "$(dirname "$program_dir")" ] || fail "the product's folder is there before the case"
if registered; then fail "the product is registered before the case"; fi
cleanup() {
    if registered; then wine_run msiexec /x "$product_code" /qn >/dev/null 2>&1 || true; fi
    rm -rf "$(dirname "$program_dir")" "$data_dir"
    for file in $temp_logs; do rm -f "$drive_c/windows/temp/$file"; done
    wine_run reg delete "$event_source_key" /f >/dev/null 2>&1 || true
    drop_key
}
trap cleanup EXIT
drop_key

# run NAME: the block as a batch file beside the package, run by cmd as a start-up script is; prints
# the exit code alone, the output goes to NAME.out.
cp "$package" "$work/share/"
run() {
    local code=0
    sed 's/$/\r/' "$work/blocks/$1.txt" >"$work/share/$1.bat"
    (cd "$work/share" && QM_LICENSING_JOURNAL=$journal wine_run cmd /c "$1.bat") \
        >"$work/$1.out" 2>&1 || code=$?
    tr -d '\r' <"$work/$1.out" >&2
    echo "$code"
}
expect_code() { [ "$2" -eq "$3" ] || fail "$1 exited with $2, not $3"; }
activations() { grep -c "^ActivateFamilySilently(\"Pro\", \"$serial\", \"\", \"\", \"\", 0)$" "$journal" 2>/dev/null || true; }
expect_activations() { [ "$(activations)" -eq "$2" ] || fail "$1: $(activations) activations journaled, not $2"; }
expect_installed() {
    registered || fail "$1: the product is not registered"
    for file in QMLicenseCmd.exe QMDebugView.exe README.md ADMINISTRATORS.md REFERENCE.md; do
        cmp -s "$build/release/$file" "$program_dir/$file" || fail "$1: $file is not the release's"
    done
}
expect_nothing_installed() {
    if registered; then fail "$1: the product is still registered"; fi
    [ ! -e "$(dirname "$program_dir")" ] || fail "$1: the product's folder is still there"
}
expect_temp_log() {  # the msiexec log that the block names, then gone for the next block
    [ -s "$drive_c/windows/temp/$2" ] || fail "$1: no log C:\\Windows\\Temp\\$2"
    rm -f "$drive_c/windows/temp/$2"
}

if [ "$case_name" = detailed ]; then
    targets=$(table CustomAction | awk -F'\t' '$1 ~ /^Activate/ { print $4 }')
    if [[ $targets != *"/exitcodes detailed"* ]]; then
        fail "the package runs the program without /exitcodes detailed: $targets"
    fi
    expect_code registry-values "$(run registry-values)" 0
    expect_code install-activate "$(run install-activate)" 0
    grep -qE "Arguments passed: .*/exitcodes detailed" "$log" ||
        fail "the installation's run did not ask for the detailed exit codes: $(cat "$log")"
    if grep -q "ERROR: " "$log"; then fail "the installation's run recorded errors: $(cat "$log")"; fi
    rm "$log"
    expect_code run-program "$(run run-program)" 0
    expect_activations run-program 2
    if grep -q "ERROR: " "$log"; then fail "the script's run recorded errors: $(cat "$log")"; fi
    expect_code uninstall-product "$(run uninstall-product)" 0
    echo "passed: $case_name"
    exit 0
fi
[ "$case_name" = commands ] || fail "unknown case $case_name"

# The registry values, in the 32-bit view that the program reads.
expect_code registry-values "$(run registry-values)" 0
[ -d "$data_dir/Logs" ] || fail "registry-values made no C:\\ProgramData\\Quellmark\\Logs"
wow=$(wine_run reg query 'HKLM\SOFTWARE\Wow6432Node\Quellmark\License Manager' | tr -d '\r')
grep -qxF '    Root    REG_SZ    C:\Program Files (x86)\Quellmark\License Manager' <<<"$wow" &&
    grep -qxF '    Data    REG_SZ    C:\ProgramData\Quellmark\Logs' <<<"$wow" ||
    fail "the 32-bit view holds not what registry-values set: $wow"
expect_code registry-query "$(run registry-query)" 0
grep -qF 'Data    REG_SZ    C:\ProgramData\Quellmark\Logs' "$work/registry-query.out" ||
    fail "registry-query does not show Data"

# Detection finds nothing, then the installation with activation, then detection finds it.
expect_code detect-product "$(run detect-product)" 1
expect_code detect-upgradecode "$(run detect-upgradecode)" 1
expect_code install-activate "$(run install-activate)" 0
expect_installed install-activate
expect_activations install-activate 1
expect_temp_log install-activate QMLicenseCmd-install.log
grep -qF "/serialnumber ********" "$log" || fail "no masked serial number in $log: $(cat "$log" 2>/dev/null)"
if grep -qF "$serial" "$log"; then fail "the serial number is in $log"; fi
expect_code detect-product "$(run detect-product)" 0
grep -qE 'DisplayVersion +REG_SZ +'"$version"'$' <(tr -d '\r' <"$work/detect-product.out") ||
    fail "detect-product shows no DisplayVersion $version"
expect_code detect-upgradecode "$(run detect-upgradecode)" 0
grep -qF "$(packed "$product_code")" "$work/detect-upgradecode.out" ||
    fail "detect-upgradecode lists no packed product code $(packed "$product_code")"

# The same command again activates again; the script of one's own activates once more.
expect_code install-activate "$(run install-activate)" 0
expect_activations "install-activate again" 2
expect_temp_log "install-activate again" QMLicenseCmd-install.log
expect_code run-program "$(run run-program)" 0
expect_activations run-program 3

expect_code uninstall-product "$(run uninstall-product)" 0
expect_nothing_installed uninstall-product
expect_temp_log uninstall-product QMLicenseCmd-uninstall.log

# The start-up script installs and activates once; at the next start it finds the product.
expect_code startup-script "$(run startup-script)" 0
expect_installed startup-script
expect_activations startup-script 4
expect_temp_log startup-script QMLicenseCmd-install.log
expect_code "startup-script again" "$(run startup-script)" 0
expect_activations "startup-script again" 4
[ ! -e "$drive_c/windows/temp/QMLicenseCmd-install.log" ] || fail "startup-script ran msiexec again"
expect_code uninstall-package "$(run uninstall-package)" 0
expect_nothing_installed uninstall-package

# Without activation nothing runs.
expect_code install "$(run install)" 0
expect_installed install
expect_activations install 4
expect_temp_log install QMLicenseCmd-install.log
expect_code "uninstall-product again" "$(run uninstall-product)" 0
expect_nothing_installed "uninstall-product again"
expect_temp_log "uninstall-product again" QMLicenseCmd-uninstall.log

# The event source of a ZIP installation, registered and removed.
expect_code event-source "$(run event-source)" 0
values=$(wine_run reg query "$event_source_key" | tr -d '\r')
grep -qE '^ +EventMessageFile +REG_EXPAND_SZ +C:\\Tools\\QMLicenseCmd\\QMLicenseCmd\.exe$' <<<"$values" &&
    grep -qE '^ +TypesSupported +REG_DWORD +0x7$' <<<"$values" ||
    fail "event-source registered not what it says: $values"
expect_code event-source-remove "$(run event-source-remove)" 0
if wine_run reg query "$event_source_key" >/dev/null 2>&1; then fail "event-source-remove left the key"; fi
echo "passed: $case_name"
