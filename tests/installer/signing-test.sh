#!/usr/bin/env bash
# The release's signing (installer/sign.sh), with a throwaway CA and code-signing certificate made
# here: signing-test.sh BUILD-DIR WORKDIR. The build's release copies of the two programs are
# signed and packed into the MSI, which is signed, as the build does with QM_SIGN_PKCS12; once with
# the password from the environment and once from a file. Checked:
#   - osslsigncode verifies both programs and the MSI against the CA, SHA-256, signed at the
#     commit's time (outside a Git checkout, 1980-01-01);
#   - one byte changed in a signed program fails the verification;
#   - the two signings give the same bytes;
#   - the password is on no process's command line while osslsigncode runs (every command line is
#     read at that moment by a wrapper in its place), and its private temporary file is gone.
set -euo pipefail
# The signing time this test expects is the commit's, or outside a Git checkout (a source
# archive) 1980-01-01; a packager's own time would be another.
unset SOURCE_DATE_EPOCH
build=$1 work=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAILED: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cd "$work"

password='Ts7-pkcs12 secret'
"$source_dir/tests/installer/make-certificate.sh" "$work" <<<"$password"
printf '%s\n' "$password" >password.txt
chmod 600 password.txt

# osslsigncode's stand-in on PATH: while it runs, it records every process's command line and the
# mode of the password file it was given, then runs the real one.
real=$(command -v osslsigncode)
mkdir bin
cat >bin/osslsigncode <<EOF
#!/usr/bin/env bash
perl -e 'for (glob "/proc/[0-9]*/cmdline") { open(my \$f, "<", \$_) or next; local \$/;
    my \$line = <\$f> // ""; \$line =~ tr/\\0/ /; print "\$line\\n" }' >>"$work/command-lines.txt"
args=("\$@")
for i in "\${!args[@]}"; do
    if [ "\${args[\$i]}" = -readpass ]; then
        echo "\${args[\$i+1]} \$(stat -c %a "\${args[\$i+1]}")" >>"$work/password-files.txt"
    fi
done
exec "$real" "\$@"
EOF
chmod +x bin/osslsigncode

# release DIR [--password-file FILE]: the release signed into DIR as the build does it.
release() {
    mkdir "$1"
    cp "$build/release/QMLicenseCmd.exe" "$build/release/QMDebugView.exe" "$build/release/README.md" \
        "$build/release/ADMINISTRATORS.md" "$build/release/REFERENCE.md" "$1/"
    PATH=$work/bin:$PATH "$source_dir/installer/sign.sh" --pkcs12 signer.p12 --publisher Quellmark \
        "${@:2}" "$1/QMLicenseCmd.exe" "$1/QMDebugView.exe"
    "$source_dir/installer/make-msi.sh" "$source_dir/installer/QMLicenseCmd.wxs" 1.0.0 "$1/package.msi" \
        "$1/QMLicenseCmd.exe" "$1/QMDebugView.exe" "$1/README.md" "$1/ADMINISTRATORS.md" \
        "$1/REFERENCE.md"
    PATH=$work/bin:$PATH "$source_dir/installer/sign.sh" --pkcs12 signer.p12 --publisher Quellmark \
        "${@:2}" "$1/package.msi"
}
QM_SIGN_PASSWORD=$password release from-environment
release from-file --password-file "$work/password.txt"

if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1; then
    commit_time=$(git -C "$source_dir" log -1 --format=%ct)
else
    commit_time=315532800
fi
signing_time=$(date -u -d "@$commit_time" '+%b %e %H:%M:%S %Y GMT')
for file in QMLicenseCmd.exe QMDebugView.exe package.msi; do
    report=$(osslsigncode verify -CAfile ca.pem -in "from-environment/$file" 2>&1) ||
        fail "$file does not verify against the CA: $report"
    grep -qF "Signing time: $signing_time" <<<"$report" ||
        fail "$file is not signed at the commit's time ($signing_time): $report"
    grep -qiE "Message digest algorithm *: SHA256" <<<"$report" || fail "$file: no SHA-256: $report"
    cmp -s "from-environment/$file" "from-file/$file" || fail "two signings of $file differ"
    cmp -s "from-environment/$file" "$build/release/$file" 2>/dev/null &&
        fail "$file is the unsigned copy"
    echo "verified, signed at $signing_time, the same twice: $file"
done

cp from-environment/QMLicenseCmd.exe changed.exe
# One byte inside the program's code (past the headers), changed.
perl -e 'open(my $f, "+<:raw", $ARGV[0]) or die; seek($f, 4096, 0); read($f, my $b, 1);
         seek($f, 4096, 0); print $f chr(ord($b) ^ 1); close $f' changed.exe
if osslsigncode verify -CAfile ca.pem -in changed.exe >changed.log 2>&1; then
    fail "a program with one byte changed still verifies"
fi
echo "one byte changed: the verification fails"

grep -qF "osslsigncode sign -pkcs12 signer.p12" command-lines.txt || fail "the wrapper saw no osslsigncode command line"
if grep -qF "$password" command-lines.txt; then
    fail "the password is on a command line: $(grep -F "$password" command-lines.txt | head -1)"
fi
# From the environment: a temporary file of the signer's own (600), removed after; a given file
# is used as it is.
[ "$(grep -vc "^$work/password.txt " password-files.txt)" -eq 3 ] ||
    fail "not three temporary password files: $(cat password-files.txt)"
while read -r file mode; do
    [ "$mode" = 600 ] || fail "the password file $file had mode $mode"
    [ "$file" = "$work/password.txt" ] || [ ! -e "$file" ] || fail "$file is still there"
done <password-files.txt
echo "the password was on none of $(wc -l <command-lines.txt) command lines; its files had mode 600"

for file in QMLicenseCmd.exe QMDebugView.exe; do
    [ "$(stat -c %a "from-file/$file")" = "$(stat -c %a "$build/release/$file")" ] ||
        fail "$file changed its mode to $(stat -c %a "from-file/$file")"
done
echo "the signed programs kept their mode $(stat -c %a from-file/QMLicenseCmd.exe)"

# only_files DIR FILE...: DIR holds these files and nothing else (no copy, no log of the signer).
only_files() {
    local dir=$1 listed
    shift
    listed=$(cd "$dir" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')
    [ "$listed" = "$(printf '%s\n' "$@" | sort | tr '\n' ' ' | sed 's/^ $//')" ] ||
        fail "$dir holds: $listed"
}

# All or nothing: with a file that is no program among them, the program stays unsigned too.
mkdir whole
cp "$build/release/QMLicenseCmd.exe" whole/a.exe
echo "not a program" >whole/b.exe
if QM_SIGN_PASSWORD=$password "$source_dir/installer/sign.sh" --pkcs12 signer.p12 \
        --publisher Quellmark whole/a.exe whole/b.exe 2>whole.log; then
    fail "signing a file that is no program succeeded"
fi
cmp -s whole/a.exe "$build/release/QMLicenseCmd.exe" || fail "a.exe was signed though b.exe was not"
only_files whole a.exe b.exe
echo "a file that is no program among them: none signed, nothing left ($(tail -1 whole.log))"

# Interrupted: TERM to the signer's process group (as Ctrl+C or a build's time-out sends it)
# while osslsigncode has written part of its copy.
mkdir interrupted stalling tmp
cp "$build/release/QMLicenseCmd.exe" interrupted/a.exe
printf '%s\n' '#!/usr/bin/env bash' \
    'while [ $# -gt 0 ]; do [ "$1" = -out ] && echo partial >"$2"; shift; done' \
    "touch '$work/stalling/started'" 'exec sleep 60' >stalling/osslsigncode
chmod +x stalling/osslsigncode
QM_SIGN_PASSWORD=$password TMPDIR=$work/tmp PATH=$work/stalling:$PATH setsid \
    "$source_dir/installer/sign.sh" --pkcs12 signer.p12 --publisher Quellmark interrupted/a.exe \
    2>interrupted.log &
signer=$!
for _ in $(seq 300); do [ -e stalling/started ] && break; sleep 0.1; done
[ -e stalling/started ] || fail "the stalling osslsigncode never started"
kill -TERM -- "-$signer"
if wait "$signer"; then fail "the interrupted signing exited with 0"; fi
cmp -s interrupted/a.exe "$build/release/QMLicenseCmd.exe" || fail "the interrupted a.exe changed"
only_files interrupted a.exe
only_files tmp
echo "interrupted by TERM: a.exe as it was, no copy, no log, no password file left"
echo "passed"
