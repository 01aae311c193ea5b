#!/usr/bin/env bash
# programas-assinados.sh SOURCES BIN OUT
# Programs for the publisher check's tests, made anew in OUT from BIN/ModuloDemo.exe with
# throwaway certificates (tests/pacote/certificados; none is kept in the sources):
#   assinado.exe        signed by the test certificate, issued by the test root, as pacote/assinar signs
#   alterado.exe        assinado.exe with one byte of its code changed
#   outro.exe           signed by an unrelated self-signed certificate
#   formula.exe         signed by a self-signed certificate named like a spreadsheet formula
#   sem-assinatura.exe  not signed
#   impressoes.txt      one line per certificate, "NAME SHA1 SHA256" in upper-case hex: raiz,
#                       assinatura, outro
set -euo pipefail
fonte=$1 bin=$2 saida=$3
rm -rf "$saida"
mkdir -p "$saida"
"$fonte/tests/pacote/certificados" "$saida/cert" >/dev/null
cd "$saida"

cp "$bin/ModuloDemo.exe" sem-assinatura.exe
cp sem-assinatura.exe assinado.exe
TESSEL_CERT_PFX=$PWD/cert/assinatura.p12 TESSEL_CERT_PASSWORD_FILE=$PWD/cert/senha.txt \
    "$fonte/pacote/assinar" "$PWD/assinado.exe" >/dev/null

openssl req -x509 -newkey rsa:2048 -nodes -keyout cert/outro.key -out cert/outro.pem -days 30 \
    -subj "/CN=Outro Editor" -addext "keyUsage=critical,digitalSignature" \
    -addext "extendedKeyUsage=codeSigning" 2>/dev/null
osslsigncode sign -certs cert/outro.pem -key cert/outro.key -h sha256 -in sem-assinatura.exe \
    -out outro.exe >/dev/null

# Anyone can name a certificate of their own so.
openssl req -x509 -newkey rsa:2048 -nodes -keyout cert/formula.key -out cert/formula.pem -days 30 \
    -subj "/CN=\\=cmd|' \\/C calc'!A0" -addext "keyUsage=critical,digitalSignature" \
    -addext "extendedKeyUsage=codeSigning" 2>/dev/null
osslsigncode sign -certs cert/formula.pem -key cert/formula.key -h sha256 -in sem-assinatura.exe \
    -out formula.exe >/dev/null

# One byte well inside the code, flipped.
cp assinado.exe alterado.exe
byte=$(od -An -tu1 -j 4096 -N 1 alterado.exe | tr -d ' ')
printf "\\$(printf '%03o' $((byte ^ 0xFF)))" | dd of=alterado.exe bs=1 seek=4096 conv=notrunc status=none

impressao() { openssl x509 -in "$1" -noout -fingerprint "-$2" | sed 's/.*=//; s/://g'; }
for nome in raiz assinatura outro; do
    echo "$nome $(impressao "cert/$nome.pem" sha1) $(impressao "cert/$nome.pem" sha256)"
done >impressoes.txt
