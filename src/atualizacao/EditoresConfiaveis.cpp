#include "atualizacao/EditoresConfiaveis.h"

#include <algorithm>
#include <cwctype>

#include "config/Politicas.h"

namespace {

// The entry as upper-case hex digits, or nothing when it is not a thumbprint.
std::optional<std::string> Impressao(const std::wstring& entrada) {
    std::string hex;
    for (const wchar_t c : entrada) {
        if (std::iswspace(c)) continue;
        if (!std::iswxdigit(c) || c > 0x7F) return std::nullopt;
        hex += static_cast<char>(std::towupper(c));
    }
    if (hex.size() != 40 && hex.size() != 64) return std::nullopt;
    return hex;
}

}  // namespace

EditoresConfiaveis InterpretarEditores(const std::vector<std::wstring>& entradas) {
    EditoresConfiaveis editores;
    for (const std::wstring& entrada : entradas) {
        if (entrada.empty()) continue;
        if (const auto hex = Impressao(entrada))
            editores.impressoes.insert(*hex);
        else
            editores.invalidas.push_back(entrada);
    }
    return editores;
}

std::optional<EditoresConfiaveis> LerEditoresConfiaveis(plataforma::PoliticasDoRegistro& politicas) {
    using Tipo = plataforma::ValorDePolitica::Tipo;
    const auto valor =
        politicas.LerPolitica(plataforma::EscopoDePolitica::Maquina, config::kChaveDePolitica, kPoliticaEditores);
    if (!valor) return std::nullopt;
    // A check an administrator meant to turn on is never turned off by a mistyped value.
    if (valor->tipo != Tipo::Lista) return EditoresConfiaveis{.invalidas = {valor->texto}};
    return InterpretarEditores(valor->lista);
}

Julgamento Julgar(const EditoresConfiaveis& editores, const plataforma::Assinatura& assinatura) {
    using Situacao = plataforma::Assinatura::Situacao;
    Julgamento julgamento{.assunto = assinatura.assunto, .falha = assinatura.falha};
    if (!assinatura.cadeia.empty()) julgamento.impressao = assinatura.cadeia.front().sha256;
    // A policy with no valid thumbprint trusts no file at all: that is what the administrator
    // has to mend, whatever the file's signature says.
    if (editores.impressoes.empty()) {
        julgamento.veredito = Veredito::NenhumEditorListado;
        julgamento.falha = {};
        return julgamento;
    }
    switch (assinatura.situacao) {
        case Situacao::Ausente: julgamento.veredito = Veredito::SemAssinatura; return julgamento;
        case Situacao::Danificada: julgamento.veredito = Veredito::Danificada; return julgamento;
        case Situacao::CadeiaNaoConfiavel: julgamento.veredito = Veredito::CadeiaNaoConfiavel; return julgamento;
        case Situacao::Erro: julgamento.veredito = Veredito::FalhaNaVerificacao; return julgamento;
        case Situacao::Valida: break;
    }
    const bool listado = std::any_of(assinatura.cadeia.begin(), assinatura.cadeia.end(), [&](const auto& certificado) {
        return editores.impressoes.contains(certificado.sha1) || editores.impressoes.contains(certificado.sha256);
    });
    julgamento.veredito = listado ? Veredito::Confiavel : Veredito::EditorNaoListado;
    return julgamento;
}

std::wstring VereditoEmPalavras(Veredito veredito) {
    switch (veredito) {
        case Veredito::Confiavel: return L"editor confiável";
        case Veredito::SemAssinatura: return L"sem assinatura";
        case Veredito::Danificada: return L"assinatura danificada (o arquivo foi alterado)";
        case Veredito::EditorNaoListado: return L"editor não listado";
        case Veredito::NenhumEditorListado:
            return L"a política não lista nenhuma impressão digital válida";
        case Veredito::CadeiaNaoConfiavel: return L"cadeia de certificados não confiável";
        case Veredito::FalhaNaVerificacao: return L"não foi possível verificar a assinatura";
    }
    return {};
}

std::wstring MsgProgramaRecusado(const std::wstring& programa) {
    return L"O módulo " + programa +
           L" não está assinado por um editor confiável. Nenhum programa foi iniciado. "
           L"Entre em contato com o suporte!";
}
