#!/usr/bin/env bash
# The release's MSI under Wine's msiexec: installer-test.sh CASE PACKAGE WORKDIR, where CASE is
#   package            the built package: hidden serial number, secure properties, HideTarget,
#                      places in the sequence, the name and location "Apps and Features" shows
#   installs           without QM_ARGUMENTS: the files, the event source, what "Apps and
#                      Features" shows, nothing run; the uninstallation leaves nothing
#   activates          with QM_ARGUMENTS (and QM_SERIAL): the program activates silently, and the
#                      serial number is in no table of the package or of its cached copy
#   refuses-serial     a QM_SERIAL with a blank or a double quote, or a QM_ARGUMENTS that holds the
#                      serial number: refused, nothing installed or run
#   rolls-back         a failing activation, a command line with errors or silent mode without a
#                      serial number fails the installation, which is rolled back
#   upgrades           a higher version replaces a lower one installed: one copy, the new files
#   upgrade-rolls-back a higher version whose activation fails leaves the lower one as it was
#   refuses-downgrade  a lower version over a higher one is refused; the higher one stays
#   repairs            a repair restores a deleted program file
# The lower version is built here from the same .wxs, with a README of its own. One installation at
# a time per prefix (each case holds its ctest Wine slot); each case uninstalls what it installed
# and removes the registry key it created, also when it fails.
set -euo pipefail
case_name=$1 package=$2 work=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tools=$source_dir/tools/wine
build=$(dirname "$package")
. "$tools/wine-env.sh" ctest
wine_run() { "$tools/wine-run" "$@" </dev/null; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
fail() { echo "FAILED: $*" >&2; exit 1; }
# skip REASON...: ends the case as skipped (ctest's SKIP_RETURN_CODE), the reason as
# tools/skipped-cases.sh reads it.
skip() { printf '%s: Skipped\n%s\n[  SKIPPED ] %s\n' "$0" "$*" "$case_name"; exit 77; }

serial=1234-5678
program_dir="$WINEPREFIX/drive_c/Program Files (x86)/Quellmark/License Command"
event_source_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\QMLicenseCmd'
licence_manager_key='HKLM\SOFTWARE\Quellmark\License Manager'
shipped_files="QMLicenseCmd.exe QMDebugView.exe README.md ADMINISTRATORS.md REFERENCE.md"
shipped() { echo "$build/release/$1"; }  # the build's copy of a file the package holds

# table PACKAGE NAME: a table of a package, without its three header lines.
table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }
property() { table "$1" Property | awk -F'\t' -v p="$2" '$1 == p { print $2 }'; }

if [ "$case_name" = package ]; then
    hidden=$(property "$package" MsiHiddenProperties)
    [[ ";$hidden;" == *";QM_SERIAL;"* ]] || fail "MsiHiddenProperties is '$hidden', not naming QM_SERIAL"
    secure=$(property "$package" SecureCustomProperties)
    for name in QM_ARGUMENTS QM_SERIAL WIX_UPGRADE_DETECTED WIX_DOWNGRADE_DETECTED; do
        [[ ";$secure;" == *";$name;"* ]] || fail "SecureCustomProperties is '$secure', without $name"
    done
    name=$(property "$package" ProductName)
    [ "$name" = "Quellmark License Manager" ] || fail "ProductName is '$name'"
    sequence() { table "$package" InstallExecuteSequence | awk -F'\t' -v a="$1" '$1 == a { print $3 }'; }
    files=$(sequence InstallFiles) final=$(sequence InstallFinalize)
    # action ID COMMAND-LINE CONDITION: how the package runs the program.
    action() {
        local type target at condition
        column() { table "$package" CustomAction | awk -F'\t' -v a="$1" -v c="$2" '$1 == a { print $c }'; }
        type=$(column "$1" 2) target=$(column "$1" 4)
        [ -n "$type" ] || fail "the package has no custom action $1"
        # 18: a program from an installed file; 1024: deferred; 8192: HideTarget; 64 (ignore the
        # exit code) must be clear.
        (( (type & 63) == 18 )) || fail "$1: type $type does not run an installed file"
        (( type & 1024 )) || fail "$1: type $type is not deferred"
        (( type & 8192 )) || fail "$1: type $type is not marked HideTarget"
        (( (type & 64) == 0 )) || fail "$1: type $type ignores the exit code"
        [ "$target" = "$2" ] || fail "$1: the command line is '$target', not '$2'"
        at=$(sequence "$1")
        (( files < at && at < final )) ||
            fail "$1 runs at $at, outside InstallFiles ($files) to InstallFinalize ($final)"
        condition=$(table "$package" InstallExecuteSequence | awk -F'\t' -v a="$1" '$1 == a { print $2 }')
        [ "$condition" = "$3" ] || fail "$1 runs on '$condition', not on '$3'"
        echo "$1: type $type, sequence $at, '$target' on '$condition'"
    }
    action Activate '/exitcodes detailed [QM_ARGUMENTS]' \
        'QM_ARGUMENTS AND NOT QM_SERIAL AND NOT (REMOVE~="ALL") AND NOT REINSTALL'
    action ActivateWithSerial '/exitcodes detailed [QM_ARGUMENTS] /serialnumber [QM_SERIAL]' \
        'QM_ARGUMENTS AND QM_SERIAL AND NOT (REMOVE~="ALL") AND NOT REINSTALL'
    # The old version goes inside the installation's transaction, before the new files, so that
    # the rollback covers it; not after InstallFinalize, where wixl puts it.
    remove=$(sequence RemoveExistingProducts) initialize=$(sequence InstallInitialize)
    (( initialize < remove && remove < files )) ||
        fail "RemoveExistingProducts at $remove, not between InstallInitialize ($initialize) and InstallFiles ($files)"
    # "Apps and Features" shows where the programs are: ARPINSTALLLOCATION set from INSTALLDIR
    # (type 51) once the directories are resolved, before the product is registered.
    location=$(table "$package" CustomAction | awk -F'\t' '$3 == "ARPINSTALLLOCATION" { print $1, $2 % 64, $4 }')
    read -r location_action location_type location_value <<<"$location"
    [ "$location_type" = 51 ] && [ "$location_value" = '[INSTALLDIR]' ] ||
        fail "no action sets ARPINSTALLLOCATION to [INSTALLDIR]: '$location'"
    at=$(sequence "$location_action")
    (( $(sequence CostFinalize) < at && at < $(sequence InstallValidate) )) ||
        fail "$location_action at $at, not between CostFinalize and InstallValidate"
    value=$(table "$package" Registry | awk -F'\t' '$4 == "EventMessageFile" { print $5 }')
    [ "$value" = '#%[#QMLicenseCmdExe]' ] || fail "EventMessageFile is '$value', not expandable"
    # The refusals, with their messages (which Wine's msiexec writes to no log under /qn).
    conditions=$(table "$package" LaunchCondition)
    for expected in $'NOT (QM_SERIAL >< " ")\tQM_SERIAL must not contain a blank.' \
        $'NOT (QM_SERIAL >< QM_QUOTE)\tQM_SERIAL must not contain a double quote.' \
        $'NOT (QM_ARGUMENTS ~>< "serialnumber")\tQM_ARGUMENTS must not contain the serial number: give it as QM_SERIAL.' \
        $'NOT WIX_DOWNGRADE_DETECTED\tA newer version of QMLicenseCmd is already installed.'; do
        grep -qxF "$expected" <<<"$conditions" || fail "no launch condition '$expected': $conditions"
    done
    [ "$(property "$package" QM_QUOTE)" = '"' ] || fail "QM_QUOTE is not a double quote"
    echo "MsiHiddenProperties=$hidden, RemoveExistingProducts at $remove, EventMessageFile $value"
    echo "passed: $case_name"
    exit 0
fi

rm -rf "$work"
mkdir -p "$work/logs"
journal=$work/journal.txt
product_code=$(property "$package" ProductCode)
old_package=$work/QMLicenseCmd-0.9.0-win32.msi
# The lower version: the same programs and .wxs, a README of its own to tell the two apart.
make_old_package() {
    echo "QMLicenseCmd 0.9.0" >"$work/README.md"
    "$source_dir/installer/make-msi.sh" "$source_dir/installer/QMLicenseCmd.wxs" 0.9.0 \
        "$old_package" "$(shipped QMLicenseCmd.exe)" "$(shipped QMDebugView.exe)" "$work/README.md" \
        "$(shipped ADMINISTRATORS.md)" "$(shipped REFERENCE.md)"
}
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }
registered() {  # registered PRODUCT-CODE: Windows Installer knows the product
    # (Wine's reg.exe finds no key here with /reg:64; the default view is the 64-bit one.)
    wine_run reg query "$(uninstall_key "$1")" >/dev/null 2>&1
}
# The log goes to a directory of ours through "Data" (the 32-bit view, as the program reads it),
# not into the prefix's temporary directory. The tests' prefix has the licence manager's key for
# the tests: made afresh here and removed after, as every Windows test does.
# The vendor's key goes too when nothing else is in it, as every Windows test leaves it.
drop_key() {
    wine_run reg delete "$licence_manager_key" /reg:32 /f >/dev/null 2>&1 || true
    if ! wine_run reg query 'HKLM\SOFTWARE\Quellmark' /reg:32 /s 2>/dev/null | tr -d '\r' |
        grep -q .; then
        wine_run reg delete 'HKLM\SOFTWARE\Quellmark' /reg:32 /f >/dev/null 2>&1 || true
    fi
}
# What a failed rollback or an interrupted case left, the product unregistered, goes as well, so
# that the slot's next case finds it clean.
cleanup() {
    local code
    for code in "$product_code" ${old_product_code:-}; do
        if registered "$code"; then wine_run msiexec /x "$code" /qn >/dev/null 2>&1 || true; fi
    done
    rm -rf "$(dirname "$program_dir")"
    wine_run reg delete "$event_source_key" /reg:64 /f >/dev/null 2>&1 || true
    drop_key
}
trap cleanup EXIT
drop_key
wine_run reg add "$licence_manager_key" /v Data /t REG_SZ /d "$(windows_path "$work/logs")" \
    /reg:32 /f >/dev/null

# msiexec ARGS...: prints the exit code alone; whatever msiexec prints goes to standard error.
msiexec() {
    local code=0
    wine_run msiexec "$@" >&2 || code=$?
    echo "$code"
}
# install PACKAGE PROPERTY=VALUE...: the silent installation with a verbose log, as deployed.
install() {
    local pkg=$1
    shift
    msiexec /i "$(windows_path "$pkg")" /qn "$@" /l*v "$(windows_path "$work/install.log")"
}
journal_text() { cat "$journal" 2>/dev/null || true; }
expect_nothing_run() {
    [ -z "$(journal_text)" ] || fail "$1: the program ran: journal '$(journal_text)'"
}
expect_installed() {  # expect_installed PRODUCT-CODE README: the files, the event source, one copy
    local file source
    for file in $shipped_files; do
        source=$(shipped "$file")
        [ "$file" = README.md ] && source=$2
        cmp -s "$source" "$program_dir/$file" || fail "$program_dir/$file is not $source"
    done
    registered "$1" || fail "the product $1 is not registered"
    local values
    values=$(wine_run reg query "$event_source_key" /reg:64 | tr -d '\r') ||
        fail "no event source key $event_source_key"
    grep -qE '^ +EventMessageFile +REG_EXPAND_SZ +C:\\Program Files \(x86\)\\Quellmark\\License Command\\QMLicenseCmd\.exe$' \
        <<<"$values" || fail "EventMessageFile is not the program, REG_EXPAND_SZ: $values"
    grep -qE '^ +TypesSupported +REG_DWORD +0x7$' <<<"$values" ||
        fail "TypesSupported is not DWORD 7: $values"
}
expect_nothing_installed() {
    [ ! -e "$(dirname "$program_dir")" ] || fail "$1: $(dirname "$program_dir") is still there"
    if registered "$product_code"; then fail "$1: the product is still registered"; fi
    if wine_run reg query "$event_source_key" /reg:64 >/dev/null 2>&1; then
        fail "$1: the event source key is still there"
    fi
}
uninstall() {
    local code
    code=$(msiexec /x "$(windows_path "$package")" /qn)
    [ "$code" -eq 0 ] || fail "msiexec /x exited with $code"
    expect_nothing_installed "after the uninstallation"
}
# A fatal error ends the installation: Windows says 1603, Wine 1627; a Unix exit status keeps the
# low byte (67, 91).
expect_failed() {
    case $2 in 67 | 91) ;; *) fail "$1: msiexec /i exited with $2, not a fatal error" ;; esac
}

# A leftover of an interrupted run changes what Wine's rollback leaves: say so rather than fail later.
expect_nothing_installed "before the case (left over from an earlier run)"

case $case_name in
installs)
    code=$(QM_LICENSING_JOURNAL=$journal install "$package")
    [ "$code" -eq 0 ] || fail "msiexec /i exited with $code"
    expect_installed "$product_code" "$(shipped README.md)"
    expect_nothing_run "without QM_ARGUMENTS"
    # What "Apps and Features" shows: the product's name and where it is installed.
    entry=$(wine_run reg query "$(uninstall_key "$product_code")" | tr -d '\r')
    grep -qE '^ +DisplayName +REG_SZ +Quellmark License Manager$' <<<"$entry" ||
        fail "the product is not shown as Quellmark License Manager: $entry"
    grep -qE '^ +InstallLocation +REG_SZ +C:\\Program Files \(x86\)\\Quellmark\\License Command\\$' \
        <<<"$entry" || fail "the product shows no install location: $entry"
    uninstall
    ;;
activates)
    # ARGUMENTS|SERIAL|the journal's last line: with a serial number and without.
    while IFS='|' read -r arguments given expected; do
        rm -f "$journal"
        set -- "QM_ARGUMENTS=$arguments"
        [ -z "$given" ] || set -- "$@" "QM_SERIAL=$given"
        code=$(QM_LICENSING_JOURNAL=$journal install "$package" "$@")
        [ "$code" -eq 0 ] || fail "$*: msiexec /i exited with $code"
        [ "$(journal_text)" = "CreateClient(\"en-US\")
UpdateSerialNumbers()
$expected" ] || fail "$*: journal '$(journal_text)'"
        if [ -n "$given" ]; then
            grep -qF "Arguments passed: /exitcodes detailed $arguments /serialnumber ********." \
                "$work/logs/Legacy.log" ||
                fail "no masked arguments record in Legacy.log"
            # The package and the copy that Windows Installer keeps hold no serial number.
            cached=("$WINEPREFIX"/drive_c/windows/Installer/*.msi)
            [ -e "${cached[0]}" ] || fail "no cached package in C:\\windows\\Installer"
            for pkg in "$package" "${cached[@]}"; do
                for name in $(msiinfo tables "$pkg"); do
                    if msiinfo export "$pkg" "$name" | grep -aqF "$given"; then
                        fail "the serial number is in the table $name of $pkg"
                    fi
                done
            done
            if grep -rqaF "$given" "$work/logs"; then
                fail "the serial number is in the program's log"
            fi
            # Wine ignores MsiHiddenProperties, which keeps the value out of the log on Windows.
            rm -f "$work/install.log"
        fi
        uninstall
        echo "activated: $*"
    done <<EOF
/family Pro /s|$serial|ActivateFamilySilently("Pro", "$serial", "", "", "", 0)
/family Pro||StartLicensingWizard([CheckoutRequest{"Pro", 0.0.0.0, 2}], 0)
EOF
    ;;
refuses-serial)
    # A blank through the command line. Wine's msiexec passes no double quote in a property's value
    # (it drops the doubled quote of QM_SERIAL="AB""CD" and ends the value at a lone one): the
    # quote comes as the property's default, from a copy of the package.
    quoted_package=$work/quoted-serial.msi
    cp "$package" "$quoted_package"
    msiinfo export "$package" Property >"$work/Property.idt"
    printf 'QM_SERIAL\tABCD"EFGH\r\n' >>"$work/Property.idt"
    (cd "$work" && msibuild "$quoted_package" -i Property.idt)
    # given|package|QM_ARGUMENTS: a serial number in the arguments is refused too.
    for row in "QM_SERIAL=ABCD EFGH|$package|/family Pro /s" \
        "ABCD\"EFGH as the default|$quoted_package|/family Pro /s" \
        "the arguments with the serial number|$package|/family Pro /SerialNumber $serial /s"; do
        IFS='|' read -r given pkg arguments <<<"$row"
        set -- "QM_ARGUMENTS=$arguments"
        [[ $given != QM_SERIAL=* ]] || set -- "$@" "$given"
        code=$(QM_LICENSING_JOURNAL=$journal install "$pkg" "$@")
        expect_failed "$given" "$code"
        expect_nothing_run "$given"
        expect_nothing_installed "$given"
        echo "refused: $given"
    done
    ;;
rolls-back)
    # ARGUMENTS|SERIAL|QM_LICENSING_FAIL|the start of the journal's last line: the program ran
    # (its arguments record says with which words), it exited with 1, 2 or 3, and the
    # installation failed.
    while IFS='|' read -r arguments given failing expected; do
        rm -f "$journal" "$work/logs/Legacy.log"
        set -- "QM_ARGUMENTS=$arguments"
        [ -z "$given" ] || set -- "$@" "QM_SERIAL=$given"
        code=$([ -z "$failing" ] || export QM_LICENSING_FAIL=$failing
            QM_LICENSING_JOURNAL=$journal install "$package" "$@")
        expect_failed "$*" "$code"
        [[ "$(journal_text | tail -n 1)" == "$expected"* ]] ||
            fail "$*: the program did not run as expected: journal '$(journal_text)'"
        recorded="Arguments passed: /exitcodes detailed $arguments${given:+ /serialnumber ********}."
        grep -qF "$recorded" "$work/logs/Legacy.log" ||
            fail "$*: no record '$recorded' in Legacy.log"
        expect_nothing_installed "$*: after the rollback"
        echo "rolled back: $*"
    done <<EOF
/family Pro /s|$serial|ActivateFamilySilently|ActivateFamilySilently("Pro", "$serial"
/familly Pro /s|$serial||UpdateSerialNumbers()
/family Pro /s|||StartLicensingWizard([CheckoutRequest{"Pro", 0.0.0.0, 2}], 0)
EOF
    ;;
upgrades | refuses-downgrade | upgrade-rolls-back)
    make_old_package
    old_product_code=$(property "$old_package" ProductCode)
    [ "$old_product_code" != "$product_code" ] || fail "both versions have the ProductCode $product_code"
    if [ "$case_name" = upgrade-rolls-back ]; then
        code=$(install "$old_package")
        [ "$code" -eq 0 ] || fail "installing 0.9.0: msiexec /i exited with $code"
        code=$(QM_LICENSING_JOURNAL=$journal QM_LICENSING_FAIL=ActivateFamilySilently install \
            "$package" "QM_ARGUMENTS=/family Pro /s" "QM_SERIAL=$serial")
        expect_failed "the upgrade with a failing activation" "$code"
        [[ "$(journal_text)" == *"ActivateFamilySilently(\"Pro\", \"$serial\""* ]] ||
            fail "the new version's program did not run: journal '$(journal_text)'"
        if registered "$product_code"; then fail "the failed version is registered"; fi
        if ! registered "$old_product_code" && wine_run reg query 'HKCU\Software\Wine' >/dev/null 2>&1; then
            skip "Wine's msiexec removes the old version outside the installation's transaction" \
                "(RemoveExistingProducts is not rolled back), so 0.9.0 is gone; on Windows the" \
                "rollback puts it back"
        fi
        # 0.9.0 as it was: its files, its event source, its registration.
        expect_installed "$old_product_code" "$work/README.md"
        # And working: its program runs and activates.
        rm -f "$journal"
        code=0
        QM_LICENSING_JOURNAL=$journal wine_run "$program_dir/QMLicenseCmd.exe" /exitcodes detailed \
            /family Pro /serialnumber "$serial" /s || code=$?
        [ "$code" -eq 0 ] || fail "0.9.0's program exited with $code"
        [ "$(journal_text | tail -n 1)" = "ActivateFamilySilently(\"Pro\", \"$serial\", \"\", \"\", \"\", 0)" ] ||
            fail "0.9.0's program did not activate: journal '$(journal_text)'"
        code=$(msiexec /x "$(windows_path "$old_package")" /qn)
        [ "$code" -eq 0 ] || fail "msiexec /x of 0.9.0 exited with $code"
        expect_nothing_installed "after 0.9.0's uninstallation"
        if registered "$old_product_code"; then fail "0.9.0 is still registered"; fi
    elif [ "$case_name" = upgrades ]; then
        code=$(install "$old_package")
        [ "$code" -eq 0 ] || fail "installing 0.9.0: msiexec /i exited with $code"
        expect_installed "$old_product_code" "$work/README.md"
        code=$(install "$package")
        [ "$code" -eq 0 ] || fail "the upgrade: msiexec /i exited with $code"
        expect_installed "$product_code" "$(shipped README.md)"
        if registered "$old_product_code"; then fail "0.9.0 is still registered beside the new one"; fi
        uninstall
    else
        code=$(install "$package")
        [ "$code" -eq 0 ] || fail "msiexec /i exited with $code"
        code=$(install "$old_package")
        expect_failed "the downgrade" "$code"
        if registered "$old_product_code"; then fail "0.9.0 got registered"; fi
        expect_installed "$product_code" "$(shipped README.md)"
        uninstall
    fi
    ;;
repairs)
    code=$(install "$package")
    [ "$code" -eq 0 ] || fail "msiexec /i exited with $code"
    rm "$program_dir/QMLicenseCmd.exe"
    # Wine's msiexec /f fails (1605 for a package, "not implemented" for a product code): the
    # repair through the properties that msiexec /f sets (its default mode omus). The deployment's
    # command line given again does not activate again.
    code=$(QM_LICENSING_JOURNAL=$journal install "$package" REINSTALL=ALL REINSTALLMODE=omus \
        "QM_ARGUMENTS=/family Pro /s" "QM_SERIAL=$serial")
    [ "$code" -eq 0 ] || fail "the repair exited with $code"
    expect_nothing_run "the repair"
    expect_installed "$product_code" "$(shipped README.md)"
    uninstall
    ;;
*) fail "unknown case $case_name" ;;
esac
echo "passed: $case_name"
