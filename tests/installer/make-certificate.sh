#!/usr/bin/env bash
# A throwaway CA and a code-signing certificate it issued, for the signing checks:
#   make-certificate.sh DIR <PASSWORD   makes DIR/ca.pem and DIR/signer.p12 (under that password).
set -euo pipefail
dir=$1
cd "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Throwaway CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr \
    -subj "/CN=Quellmark Test Signer/O=Quellmark" 2>/dev/null
printf '%s\n' "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=codeSigning" >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile signer.ext -out signer.pem 2>/dev/null
# The password from standard input, never from the command line.
openssl pkcs12 -export -in signer.pem -inkey signer.key -out signer.p12 -passout stdin
rm -f ca.key signer.key signer.csr signer.ext ca.srl
