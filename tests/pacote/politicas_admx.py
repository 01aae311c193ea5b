#!/usr/bin/env python3
"""The shipped Group Policy templates against the launcher's own table of policy values.

Usage: politicas_admx.py TABELA_EXE POLITICAS_DIR

TABELA_EXE prints the table (key, name, form, minimum, maximum, default, scope), one
tab-separated line per value. Checks that the ADMX and both ADMLs are well-formed (xmllint),
that the ADMX has exactly one policy per value with the right key, value name, registry type,
range and class, that everything it refers to exists (category, supportedOn definition, and
every string and presentation in both languages, each presentation's controls naming the
policy's elements), and what the Group Policy editor needs besides: revision, schemaVersion,
the target namespace and prefix, minRequiredRevision, each policy's class.
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

NS = "{http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions}"
falhas = []


def falha(texto):
    falhas.append(texto)


def tag(nome):
    return NS + nome


def principal(tabela_exe, pasta):
    admx = f"{pasta}/Tessel.admx"
    admls = {lingua: f"{pasta}/{lingua}/Tessel.adml" for lingua in ("pt-BR", "en-US")}
    for arquivo in [admx, *admls.values()]:
        r = subprocess.run(["xmllint", "--noout", arquivo], capture_output=True, text=True)
        if r.returncode != 0:
            falha(f"xmllint: {arquivo}: {r.stderr.strip()}")
    if falhas:
        return

    raiz = ET.parse(admx).getroot()
    if raiz.tag != tag("policyDefinitions"):
        falha(f"the ADMX's root is {raiz.tag}")
    for atributo in ("revision", "schemaVersion"):
        if not re.fullmatch(r"\d+\.\d+", raiz.get(atributo, "")):
            falha(f"the ADMX's {atributo} is {raiz.get(atributo)!r}")
    alvo = raiz.find(f"{NS}policyNamespaces/{NS}target")
    if alvo is None or not alvo.get("prefix") or not alvo.get("namespace"):
        falha("the ADMX has no target namespace with a prefix")
    recursos = raiz.find(f"{NS}resources")
    if recursos is None or not re.fullmatch(r"\d+\.\d+", recursos.get("minRequiredRevision", "")):
        falha("the ADMX's resources have no minRequiredRevision")
    definicoes = {d.get("name") for d in raiz.iter(tag("definition"))}
    categorias = {c.get("name"): c for c in raiz.iter(tag("category"))}
    if "Tessel" not in categorias:
        falha('no category "Tessel"')

    # Every $(string.X) and $(presentation.X) the ADMX refers to.
    texto_admx = open(admx, encoding="utf-8").read()
    strings = set(re.findall(r"\$\(string\.([^)]+)\)", texto_admx))
    apresentacoes = set(re.findall(r"\$\(presentation\.([^)]+)\)", texto_admx))

    politicas = {p.get("name"): p for p in raiz.iter(tag("policy"))}
    linhas = subprocess.run([tabela_exe], capture_output=True, text=True, check=True).stdout.splitlines()
    tabela = [linha.split("\t") for linha in linhas]
    if sorted(politicas) != sorted(linha[1] for linha in tabela):
        falha(f"policies {sorted(politicas)} but values {sorted(l[1] for l in tabela)}")
    elementos_por_politica = {}
    for chave, nome, forma, minimo, maximo, padrao, escopo in tabela:
        p = politicas.get(nome)
        if p is None:
            continue
        onde = f"policy {nome}"
        if p.get("key") != chave:
            falha(f"{onde}: key {p.get('key')!r}, the program reads {chave!r}")
        classe = "Machine" if escopo == "Maquina" else "Both"
        if p.get("class") != classe:
            falha(f"{onde}: class {p.get('class')!r}, expected {classe!r}")
        pai = p.find(f"{NS}parentCategory")
        if pai is None or pai.get("ref") not in categorias:
            falha(f"{onde}: no parent category")
        suporte = p.find(f"{NS}supportedOn")
        if suporte is None or suporte.get("ref") not in definicoes:
            falha(f"{onde}: supportedOn refers to no definition")
        elementos = list(p.find(f"{NS}elements") or [])
        elementos_por_politica[nome] = {e.get("id") for e in elementos}
        com_nome = [e for e in elementos if e.get("valueName") == nome]
        if forma == "Numero" and (minimo, maximo) == ("0", "1"):
            # A switch: the policy's own value, 1 enabled and 0 disabled.
            ligado = p.find(f"{NS}enabledValue/{NS}decimal")
            desligado = p.find(f"{NS}disabledValue/{NS}decimal")
            if p.get("valueName") != nome or ligado is None or desligado is None or \
                    (ligado.get("value"), desligado.get("value")) != ("1", "0"):
                falha(f"{onde}: not a REG_DWORD switch 1/0 named {nome}")
            continue
        if len(com_nome) != 1:
            falha(f"{onde}: {len(com_nome)} elements write the value {nome}")
            continue
        e = com_nome[0]
        tipo = {"Texto": "text", "Numero": "decimal", "Lista": "multiText"}[forma]
        if e.tag != tag(tipo):
            falha(f"{onde}: element {e.tag}, the program reads a {tipo}")
        if forma == "Numero" and (e.get("minValue"), e.get("maxValue")) != (minimo, maximo):
            falha(f"{onde}: range {e.get('minValue')}..{e.get('maxValue')}, the program takes {minimo}..{maximo}")
        if forma == "Numero" and e.get("storeAsText") == "true":
            falha(f"{onde}: stored as text, the program reads REG_DWORD")
        if not p.get("presentation"):
            falha(f"{onde}: elements without a presentation")
        if forma == "Numero":
            elementos_por_politica[nome + ".padrao"] = padrao

    for lingua, arquivo in admls.items():
        r = ET.parse(arquivo).getroot()
        if r.tag != tag("policyDefinitionResources") or not r.get("revision") or not r.get("schemaVersion"):
            falha(f"{lingua}: not an ADML with revision and schemaVersion")
        ids = {s.get("id") for s in r.iter(tag("string"))}
        for s in sorted(strings - ids):
            falha(f"{lingua}: string {s} missing")
        tabela_apres = {a.get("id"): a for a in r.iter(tag("presentation"))}
        for a in sorted(apresentacoes - set(tabela_apres)):
            falha(f"{lingua}: presentation {a} missing")
        for nome, p in politicas.items():
            ref = re.fullmatch(r"\$\(presentation\.([^)]+)\)", p.get("presentation", ""))
            if not ref or ref.group(1) not in tabela_apres:
                continue
            refs = {c.get("refId") for c in tabela_apres[ref.group(1)] if c.get("refId")}
            if refs != elementos_por_politica.get(nome, set()):
                falha(f"{lingua}: presentation of {nome} shows {sorted(refs)}, its elements are "
                      f"{sorted(elementos_por_politica.get(nome, set()))}")
            for c in tabela_apres[ref.group(1)]:
                if c.tag == tag("decimalTextBox") and c.get("defaultValue") != elementos_por_politica.get(nome + ".padrao"):
                    falha(f"{lingua}: {nome} defaults to {c.get('defaultValue')}, the program to "
                          f"{elementos_por_politica.get(nome + '.padrao')}")


if __name__ == "__main__":
    principal(sys.argv[1], sys.argv[2])
    for texto in falhas:
        print("FAIL:", texto)
    if falhas:
        sys.exit(1)
    print("the templates match the program's table")
