#!/usr/bin/env bash
# assinatura.sh SOURCES BIN WORK
# Signing with a throwaway certificate (certificados): the programs of the Windows build in BIN
# and an MSI of them, signed by pacote/assinar and verified against the test root only; a
# removed signature gives back the unsigned bytes; every bad certificate stops scripts/package
# before it builds, with its message and no output folder; a time stamp that cannot be had,
# or whose authority is not the one named, leaves the files unsigned; one from a local
# authority (servidor-carimbo) is had and verified.
set -uo pipefail
fonte=$1 bin=$2 trabalho=$3
falhas=0
falha() { printf 'FAILED: %s\n' "$*" >&2; falhas=$((falhas + 1)); }

rm -rf "$trabalho"
mkdir -p "$trabalho/assinados" "$trabalho/sem-assinatura"
cert=$trabalho/certificados
"$fonte/tests/pacote/certificados" "$cert" || exit 1
export TESSEL_CERT_PASSWORD_FILE=$cert/senha.txt
versao=$(cat "$bin/../versao/VERSAO")
programas=(Zarpar.exe ZarparSenha.exe ZarparInstalacao.dll)
cd "$trabalho"

# The three programs, then an MSI of the signed ones, as scripts/package does it.
cp "${programas[@]/#/$bin/}" assinados/
TESSEL_CERT_PFX=$cert/assinatura.p12 "$fonte/pacote/assinar" "${programas[@]/#/assinados/}" ||
    falha "signing the programs"
"$fonte/pacote/construir-msi" "$versao" "$PWD/assinados" "$PWD/Tessel.msi" || exit 1
# The MSI as an office with an internal CA signs it: the CA named apart from the certificate.
TESSEL_CERT_PFX=$cert/so-folha.p12 TESSEL_CERT_CA=$cert/raiz.pem "$fonte/pacote/assinar" Tessel.msi ||
    falha "signing the MSI"

for arquivo in "${programas[@]/#/assinados/}" Tessel.msi; do
    osslsigncode verify -CAfile "$cert/raiz.pem" -in "$arquivo" >verificacao.txt 2>&1 ||
        { cat verificacao.txt; falha "$arquivo does not verify against the test root"; }
    grep -q 'Subject: /CN=Escritorio de Teste assinatura' verificacao.txt ||
        falha "$arquivo is not signed by the test certificate"
    osslsigncode verify -CAfile "$cert/outra-raiz.pem" -in "$arquivo" >/dev/null 2>&1 &&
        falha "$arquivo verifies against an unrelated root"
done
for programa in "${programas[@]}"; do
    osslsigncode remove-signature -in "assinados/$programa" -out "sem-assinatura/$programa" \
        >/dev/null || falha "removing the signature of $programa"
    cmp -s "sem-assinatura/$programa" "$bin/$programa" ||
        falha "$programa without its signature differs from the unsigned build"
done

# scripts/package with a bad certificate: name | certificate | password file | CA | message
: >senha-vazia.txt
printf 'outra senha\n' >senha-errada.txt
while IFS='|' read -r nome pfx senha ca mensagem; do
    saida=$trabalho/dist-$nome
    erros=$(TESSEL_CERT_PFX=$pfx TESSEL_CERT_PASSWORD_FILE=$senha TESSEL_CERT_CA=$ca \
                "$fonte/scripts/package" "$saida" 2>&1 >/dev/null)
    codigo=$?
    [ "$codigo" -ne 0 ] || falha "$nome: scripts/package succeeded"
    grep -q -- "$mensagem" <<<"$erros" || falha "$nome: no \"$mensagem\" in: $erros"
    grep -q 'stopped before building' <<<"$erros" || falha "$nome: it did not stop before building"
    [ ! -e "$saida" ] || falha "$nome: $saida was made"
done <<EOF
missing|$cert/nao-existe.p12|$cert/senha.txt||cannot read the certificate file $cert/nao-existe.p12
unreadable|$cert|$cert/senha.txt||cannot read the certificate file $cert
no-password-file|$cert/assinatura.p12|$cert/nao-existe.txt||cannot read the password file
empty-password|$cert/assinatura.p12|$PWD/senha-vazia.txt||the password file $PWD/senha-vazia.txt is empty
wrong-password|$cert/assinatura.p12|$PWD/senha-errada.txt||wrong password
not-for-code|$cert/sem-finalidade.p12|$cert/senha.txt||is not for code signing
expired|$cert/vencido.p12|$cert/senha.txt||expired on Feb  1 00:00:00 2020
other-ca|$cert/assinatura.p12|$cert/senha.txt|$cert/outra-raiz.pem|does not verify against its CA
no-ca|$cert/so-folha.p12|$cert/senha.txt||name the issuing CA in TESSEL_CERT_CA
EOF

# No time stamp from an address that cannot be reached (an offline machine): nothing signed.
mkdir carimbo
cp "${programas[@]/#/$bin/}" carimbo/
erros=$(TESSEL_CERT_PFX=$cert/assinatura.p12 TESSEL_TIMESTAMP_URL=http://127.0.0.1:9/ \
            "$fonte/pacote/assinar" "${programas[@]/#/carimbo/}" 2>&1)
[ $? -ne 0 ] || falha "signing without the asked-for time stamp succeeded"
grep -q 'no time stamp from http://127.0.0.1:9/' <<<"$erros" || falha "time stamp: $erros"
for programa in "${programas[@]}"; do
    cmp -s "carimbo/$programa" "$bin/$programa" || falha "$programa changed without its time stamp"
done
[ -z "$(find carimbo -name '*.assinado')" ] || falha "a partly signed file was left behind"

# Time stamps from a local authority: asked for, had and verified against its CA; refused when
# the authority is not the one named.
"$fonte/tests/pacote/servidor-carimbo" "$cert" >porta.txt &
servidor=$!
trap 'kill "$servidor" 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s porta.txt ] && break; sleep 0.1; done
url=http://127.0.0.1:$(head -n 1 porta.txt)/
mkdir carimbado
cp "$bin/Zarpar.exe" carimbado/
TESSEL_CERT_PFX=$cert/assinatura.p12 TESSEL_TIMESTAMP_URL=$url TESSEL_TIMESTAMP_CA=$cert/raiz.pem \
    "$fonte/pacote/assinar" carimbado/Zarpar.exe || falha "signing with a time stamp"
osslsigncode verify -CAfile "$cert/raiz.pem" -TSA-CAfile "$cert/raiz.pem" -in carimbado/Zarpar.exe |
    grep -q 'Timestamp Server Signature verification: ok' || falha "no verified time stamp"
cp "$bin/ZarparSenha.exe" carimbado/
erros=$(TESSEL_CERT_PFX=$cert/assinatura.p12 TESSEL_TIMESTAMP_URL=$url \
            TESSEL_TIMESTAMP_CA=$cert/outra-raiz.pem "$fonte/pacote/assinar" carimbado/ZarparSenha.exe 2>&1) &&
    falha "a time stamp of an unknown authority was accepted"
grep -q 'carries no verified time stamp' <<<"$erros" || falha "unknown authority: $erros"
cmp -s carimbado/ZarparSenha.exe "$bin/ZarparSenha.exe" || falha "ZarparSenha.exe changed"

[ "$falhas" -eq 0 ] && echo "signing: all checks passed"
exit $((falhas > 0))
