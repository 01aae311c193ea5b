#!/usr/bin/env bash
# reproducao.sh SOURCES
# The committed sources built twice by scripts/reproduzir: the same bytes, unsigned, and
# scripts/package says so. Then, in the second clone, the whole scripts/package with a
# throwaway certificate, named by paths relative to the caller, a password file as an editor
# writes it, traced (the password never shows), and an untracked source file that does not
# compile and an uncommitted change beside the commit: the packed programs and the MSI verify
# against the test root, without their signatures the programs are the first build's, and the
# change is not packed; a time stamp that cannot be had stops it and leaves the packages
# already in its output folder as they were.
set -uo pipefail
fonte=$1
falhas=0
falha() { printf 'FAILED: %s\n' "$*" >&2; falhas=$((falhas + 1)); }

"$fonte/scripts/reproduzir" 2>&1 | tee "$fonte/build/reproducao.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || falha "the two builds differ"
[ "$(grep -c 'no certificate given (TESSEL_CERT_PFX): the packages are UNSIGNED' \
        "$fonte/build/reproducao.log")" -eq 2 ] || falha "an unsigned build did not say so"

primeira=$fonte/build/reproducao/a
segunda=$fonte/build/reproducao/outra-pasta/mais-funda/b
versao=$(cat "$primeira/build/release/versao/VERSAO")
nome=Tessel-$versao
grep -q '^Signed: no$' "$primeira/dist/$nome.build.txt" || falha "the record says signed"
osslsigncode verify -in "$primeira/dist/$nome.msi" >/dev/null 2>&1 && falha "the unsigned MSI verifies"

trabalho=$segunda/teste-assinatura
mkdir -p "$trabalho/zip"
"$fonte/tests/pacote/certificados" "$trabalho/certificados" || exit 1
senha=$(head -n 1 "$trabalho/certificados/senha.txt")
printf '\357\273\277%s\r\nsegunda linha\r\n' "$senha" >"$trabalho/senha-do-editor.txt"
printf '#error not committed\n' >"$segunda/src/Intruso.cpp"
printf 'not committed\n' >>"$segunda/pacote/README.txt"
saida=$trabalho/dist
(cd "$trabalho" && env SHELLOPTS=xtrace TESSEL_CERT_PFX=certificados/assinatura.p12 \
     TESSEL_CERT_PASSWORD_FILE=senha-do-editor.txt "$segunda/scripts/package" "$saida") \
    >"$trabalho/assinado.log" 2>&1 ||
    { grep -v '^+' "$trabalho/assinado.log" | tail -n 20; falha "scripts/package with the test certificate"; }
grep -q '^+' "$trabalho/assinado.log" || falha "scripts/package was not traced"
! grep -qF -- "$senha" "$trabalho/assinado.log" || falha "the password shows in the output"
export TESSEL_CERT_PFX=$trabalho/certificados/assinatura.p12
export TESSEL_CERT_PASSWORD_FILE=$trabalho/certificados/senha.txt
grep -q '^Signed: yes' "$saida/$nome.build.txt" || falha "the record does not say signed"
raiz=$trabalho/certificados/raiz.pem
osslsigncode verify -CAfile "$raiz" -in "$saida/$nome.msi" >/dev/null || falha "the MSI does not verify"
(cd "$trabalho/zip" && unzip -q "$saida/$nome.zip") || falha "unzip"
! grep -q 'not committed' "$trabalho/zip/$nome/README.txt" || falha "an uncommitted change was packed"
for modelo in Tessel.admx pt-BR/Tessel.adml en-US/Tessel.adml; do
    cmp -s "$trabalho/zip/$nome/PoliticasDeGrupo/$modelo" "$primeira/pacote/politicas/$modelo" ||
        falha "the zip's PoliticasDeGrupo/$modelo is not the template"
done
for programa in Zarpar.exe ZarparSenha.exe; do
    empacotado=$trabalho/zip/$nome/$programa
    osslsigncode verify -CAfile "$raiz" -in "$empacotado" >/dev/null ||
        falha "$programa in the zip does not verify"
    osslsigncode remove-signature -in "$empacotado" -out "$empacotado.sem" >/dev/null
    cmp -s "$empacotado.sem" "$primeira/build/release/entrega/arquivos/$programa" ||
        falha "$programa without its signature is not the first build's"
done

antes=$(cd "$saida" && sha256sum ./*)
erros=$(TESSEL_TIMESTAMP_URL=http://127.0.0.1:9/ "$segunda/scripts/package" "$saida" 2>&1 >/dev/null) &&
    falha "scripts/package succeeded without the asked-for time stamp"
grep -q 'no time stamp from http://127.0.0.1:9/' <<<"$erros" || falha "time stamp: $erros"
[ "$(cd "$saida" && ls -A)" = "$(printf '%s\n' "$nome.build.txt" "$nome.msi" "$nome.zip")" ] ||
    falha "the output folder gained files: $(ls -A "$saida")"
[ "$(cd "$saida" && sha256sum ./*)" = "$antes" ] || falha "the packages in the output folder changed"

[ "$falhas" -eq 0 ] && echo "reproducible and signed: all checks passed"
exit $((falhas > 0))
