#!/usr/bin/env bash
# Signs files in place with osslsigncode, SHA-256, all of them or none:
#   sign.sh --pkcs12 FILE [--password-file FILE] [--timestamp URL] --publisher NAME FILE...
# Each file is signed into a copy beside it; only when every copy is signed do they replace the
# files, with the files' modes. A failure or an interruption (INT, TERM, HUP) leaves the files as
# they were and no copy or log behind.
# Without --password-file the password comes from the environment variable QM_SIGN_PASSWORD,
# written to a private temporary file for osslsigncode's -readpass, so that it is on no command
# line. Without --timestamp the signing time is the commit's (SOURCE_DATE_EPOCH when set), so that
# two builds of one commit with one certificate give the same bytes.
set -euo pipefail
pkcs12="" password_file="" timestamp_url="" publisher=""
while [ $# -gt 0 ]; do
    case $1 in
    --pkcs12) pkcs12=$2 ;;
    --password-file) password_file=$2 ;;
    --timestamp) timestamp_url=$2 ;;
    --publisher) publisher=$2 ;;
    *) break ;;
    esac
    shift 2
done
[ -n "$pkcs12" ] && [ $# -gt 0 ] || { echo "sign.sh: --pkcs12 FILE and the files to sign" >&2; exit 2; }

# The password file (when ours), osslsigncode's log and the signed copies go when the script
# ends, however it ends; an interrupted build ends the script through its EXIT trap too.
private=$(mktemp -d)  # mode 700
copies=()
trap 'rm -rf "$private"; rm -f "${copies[@]}"' EXIT
trap 'exit 1' INT TERM HUP
if [ -z "$password_file" ]; then
    password_file=$private/password
    (umask 077 && printf '%s' "${QM_SIGN_PASSWORD-}" >"$password_file")
fi
unset QM_SIGN_PASSWORD
if [ -n "$timestamp_url" ]; then
    when=(-ts "$timestamp_url")
else
    when=(-time "$("$(dirname "$0")"/release-time.sh)")
fi

for file in "$@"; do
    copies+=("$file.signed")
    rm -f "$file.signed"
    if ! osslsigncode sign -pkcs12 "$pkcs12" -readpass "$password_file" -h sha256 \
            -n "$publisher" "${when[@]}" -in "$file" -out "$file.signed" >"$private/log" 2>&1; then
        cat "$private/log" >&2
        echo "sign.sh: could not sign $file; none of the files was changed" >&2
        exit 1
    fi
    chmod --reference="$file" "$file.signed"
done
for file in "$@"; do
    mv "$file.signed" "$file"
done
copies=()
