#!/usr/bin/env bash
# Signs files in place with osslsigncode, SHA-256:
#   sign.sh --pkcs12 FILE [--password-file FILE] [--timestamp URL] --publisher NAME FILE...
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

if [ -z "$password_file" ]; then
    password_file=$(mktemp)  # mode 600
    trap 'rm -f "$password_file"' EXIT
    # An interrupted build ends the script through its EXIT trap too.
    trap 'exit 1' INT TERM HUP
    printf '%s' "${QM_SIGN_PASSWORD-}" >"$password_file"
fi
unset QM_SIGN_PASSWORD
if [ -n "$timestamp_url" ]; then
    when=(-ts "$timestamp_url")
else
    when=(-time "$("$(dirname "$0")"/release-time.sh)")
fi

for file in "$@"; do
    rm -f "$file.signed"
    if ! osslsigncode sign -pkcs12 "$pkcs12" -readpass "$password_file" -h sha256 \
            -n "$publisher" "${when[@]}" -in "$file" -out "$file.signed" >"$file.sign.log" 2>&1; then
        cat "$file.sign.log" >&2
        rm -f "$file.signed" "$file.sign.log"
        echo "sign.sh: could not sign $file" >&2
        exit 1
    fi
    rm -f "$file.sign.log"
    mv "$file.signed" "$file"
done
