#!/usr/bin/env bash
# assinatura.sh SOURCES BIN WORK
# Signing with a throwaway certificate (certificados): the programs of the Windows build in BIN
# and an MSI of them, signed by pacote/assinar and verified against the test root only; a
# removed signature gives back the unsigned bytes; every bad certificate stops scripts/package
# before it builds, with its message and no output folder, and relative paths are the caller's;
# the password is the password file's first line, and tracing never shows it; only the commit
# reaches the release's sources; a time stamp that cannot be had, or whose authority is not the
# one named, leaves the files unsigned; one from a local authority (servidor-carimbo) is had and
# verified.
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
printf '\nsenha de teste\n' >senha-na-segunda-linha.txt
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
empty-password|$cert/assinatura.p12|$PWD/senha-vazia.txt||the password file $PWD/senha-vazia.txt has no password on its first line
blank-first-line|$cert/assinatura.p12|$PWD/senha-na-segunda-linha.txt||has no password on its first line
wrong-password|$cert/assinatura.p12|$PWD/senha-errada.txt||wrong password
not-for-code|$cert/sem-finalidade.p12|$cert/senha.txt||is not for code signing
expired|$cert/vencido.p12|$cert/senha.txt||expired on Feb  1 00:00:00 2020
other-ca|$cert/assinatura.p12|$cert/senha.txt|$cert/outra-raiz.pem|does not verify against its CA
no-ca|$cert/so-folha.p12|$cert/senha.txt||name the issuing CA in TESSEL_CERT_CA
EOF

# The password file as editors and scripts write it: whatever follows the first line, a UTF-8
# byte-order mark or a Windows line end, what passes the check signs. Traced, as every bash is
# when a traced shell exports SHELLOPTS, the password never shows.
senha=$(head -n 1 "$cert/senha.txt")
traco_sem_senha() { # NAME OUTPUT
    grep -q '^+' <<<"$2" || falha "$1: not traced"
    ! grep -qF -- "$senha" <<<"$2" || falha "$1: the password shows in the output"
}
mkdir senhas
while IFS='|' read -r nome conteudo; do
    printf "$conteudo" >"senhas/$nome.txt"
    cp "$bin/ZarparSenha.exe" "senhas/$nome.exe"
    saida=$(env SHELLOPTS=xtrace TESSEL_CERT_PFX="$cert/assinatura.p12" \
                TESSEL_CERT_PASSWORD_FILE="senhas/$nome.txt" "$fonte/pacote/assinar" "senhas/$nome.exe" 2>&1) ||
        falha "$nome: not signed: $(grep -v '^+' <<<"$saida")"
    traco_sem_senha "$nome" "$saida"
done <<EOF
one-line|$senha\n
second-line|$senha\nsegunda linha\n
bom-crlf|\357\273\277$senha\r\n
no-line-end|$senha
EOF

# Certificate paths relative to the caller's folder, though scripts/package works in others: the
# check opens the certificate with them (all four, or it would stop on an unreadable file) and
# stops on the unrelated CA; traced, the password never shows.
erros=$(env SHELLOPTS=xtrace TESSEL_CERT_PFX=certificados/assinatura.p12 \
            TESSEL_CERT_PASSWORD_FILE=certificados/senha.txt TESSEL_CERT_CA=certificados/outra-raiz.pem \
            TESSEL_TIMESTAMP_URL=http://127.0.0.1:9/ TESSEL_TIMESTAMP_CA=certificados/raiz.pem \
            "$fonte/scripts/package" "$trabalho/dist-relativo" 2>&1) && falha "relative: scripts/package succeeded"
grep -q 'does not verify against its CA' <<<"$erros" ||
    falha "relative: $(grep -e '^assinar' -e '^==' <<<"$erros")"
grep -q 'stopped before building' <<<"$erros" || falha "relative: it did not stop before building"
traco_sem_senha relative "$erros"

# Only the commit reaches the release: in a clone with an untracked source file (the build
# compiles every .cpp it finds) and an uncommitted change to what is packed, the sources the
# release is built from are the commit's, exactly. Stopped before the build by the certificate.
git clone --quiet "$fonte" clone || exit 1
cp -r "$fonte/scripts/." clone/scripts/
printf '#error not committed\n' >clone/src/Intruso.cpp
printf 'not committed\n' >>clone/pacote/README.txt
erros=$(TESSEL_CERT_PFX=nao-existe.p12 clone/scripts/package 2>&1) && falha "clone: scripts/package succeeded"
grep -q 'untracked files are left out' <<<"$erros" || falha "clone: no word of what is left out: $erros"
mkdir comitado
git -C clone archive HEAD | tar -x -C comitado
diff -r comitado clone/build/release-fonte >/dev/null ||
    falha "clone: the release's sources are not the commit's: $(diff -rq comitado clone/build/release-fonte)"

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
