#!/usr/bin/env bash
# The program run by an installer: installer-test.sh CASE PACKAGE WORKDIR, where CASE is one of
#   activates   an installation runs the program, which activates silently; the uninstallation
#               leaves nothing behind
#   rolls-back  a failing activation fails the installation, which is rolled back
#   hides       the package hides the serial number from Windows' installer logs
# One installation at a time per prefix (each case holds its ctest Wine slot); each case uninstalls and
# removes the registry key it created, also when it fails.
set -euo pipefail
case_name=$1 package=$2 work=$3
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
. "$tools/wine-env.sh" ctest
wine_run() { "$tools/wine-run" "$@" </dev/null; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

serial=1234-5678
program_dir="$WINEPREFIX/drive_c/Program Files (x86)/QMInstallerTest"
product_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\{3F6C2B1A-8D4E-4F70-9A25-6E1D0C7B9F42}'
licence_manager_key='HKLM\SOFTWARE\Quellmark\License Manager'

# table NAME: a table of the package, without its three header lines.
table() { msiinfo export "$package" "$1" | tr -d '\r' | tail -n +4; }

if [ "$case_name" = hides ]; then
    hidden=$(table Property | awk -F'\t' '$1 == "MsiHiddenProperties" { print $2 }')
    [[ ";$hidden;" == *";SERIAL;"* ]] || fail "MsiHiddenProperties is '$hidden', not naming SERIAL"
    read -r type target < <(table CustomAction |
        awk -F'\t' '$1 == "ActivateLicence" { print $2, $4 }') ||
        fail "the package has no custom action ActivateLicence"
    # 18: a program from an installed file; 1024: deferred; 8192: HideTarget; 64 (ignore the exit
    # code) must be clear.
    (( (type & 63) == 18 )) || fail "custom action type $type does not run an installed file"
    (( type & 1024 )) || fail "custom action type $type is not deferred"
    (( type & 8192 )) || fail "custom action type $type is not marked HideTarget"
    (( (type & 64) == 0 )) || fail "custom action type $type ignores the exit code"
    [[ "$target" == *"[SERIAL]"* ]] || fail "the action's command line '$target' takes no [SERIAL]"
    sequence() { table InstallExecuteSequence | awk -F'\t' -v a="$1" '$1 == a { print $3 }'; }
    at=$(sequence ActivateLicence) files=$(sequence InstallFiles) final=$(sequence InstallFinalize)
    (( files < at && at < final )) ||
        fail "the action runs at $at, outside InstallFiles ($files) to InstallFinalize ($final)"
    echo "MsiHiddenProperties=$hidden, type $type, sequence $at"
    exit 0
fi

rm -rf "$work"
mkdir -p "$work/logs"
journal=$work/journal.txt
# The log goes to a directory of ours through "Data" (the 32-bit view, as the program reads it),
# not into the prefix's temporary directory. The tests' prefix has the licence manager's key for
# the tests: made afresh here and removed after, as every Windows test does.
drop_key() { wine_run reg delete "$licence_manager_key" /reg:32 /f >/dev/null 2>&1 || true; }
cleanup() {
    if [ -e "$program_dir" ]; then
        wine_run msiexec /x "$(windows_path "$package")" /qn >/dev/null 2>&1 || true
    fi
    drop_key
}
trap cleanup EXIT
drop_key
wine_run reg add "$licence_manager_key" /v Data /t REG_SZ /d "$(windows_path "$work/logs")" \
    /reg:32 /f >/dev/null

install() {
    local code=0
    # Whatever msiexec prints goes to standard error: standard output carries the exit code alone.
    wine_run msiexec /i "$(windows_path "$package")" "SERIAL=$serial" /qn \
        /l*v "$(windows_path "$work/install.log")" >&2 || code=$?
    echo "$code"
}
expect_nothing_installed() {
    [ ! -e "$program_dir" ] || fail "$1: $program_dir is still there"
    if wine_run reg query "$product_key" >/dev/null 2>&1; then
        fail "$1: the product is still registered"
    fi
}
expected_journal="CreateClient(\"en-US\")
UpdateSerialNumbers()
ActivateFamilySilently(\"Pro\", \"$serial\", \"\", \"\", \"\", 0)"

case $case_name in
activates)
    code=$(QM_LICENSING_JOURNAL=$journal install)
    [ "$code" -eq 0 ] || fail "msiexec /i exited with $code"
    [ -f "$program_dir/QMLicenseCmd.exe" ] || fail "the program was not installed"
    [ "$(cat "$journal" 2>/dev/null)" = "$expected_journal" ] ||
        fail "journal: '$(cat "$journal" 2>/dev/null)'"
    grep -qF "Arguments passed: /family Pro /serialnumber ******** /s." "$work/logs/Legacy.log" ||
        fail "no masked arguments record in Legacy.log"
    # Wine ignores MsiHiddenProperties, which keeps the value out of the log on Windows.
    grep -qF "Property(S): SERIAL = $serial" "$work/install.log" ||
        fail "the verbose log does not show the serial number as Wine writes it"
    code=0
    wine_run msiexec /x "$(windows_path "$package")" /qn || code=$?
    [ "$code" -eq 0 ] || fail "msiexec /x exited with $code"
    expect_nothing_installed "after the uninstallation"
    ;;
rolls-back)
    code=$(QM_LICENSING_JOURNAL=$journal QM_LICENSING_FAIL=ActivateFamilySilently install)
    # A fatal error ends the installation: Windows says 1603, Wine 1627; a Unix exit status keeps
    # the low byte (67, 91).
    case $code in 67 | 91) ;; *) fail "msiexec /i exited with $code, not a fatal error" ;; esac
    [ "$(cat "$journal" 2>/dev/null)" = "$expected_journal" ] ||
        fail "the program did not run: journal '$(cat "$journal" 2>/dev/null)'"
    expect_nothing_installed "after the rollback"
    ;;
*) fail "unknown case $case_name" ;;
esac
echo "passed: $case_name"
