// The publishers an office trusts: a list of certificate thumbprints that an administrator
// sets by policy (EditoresConfiaveis, machine only). When it is set, a program is placed or
// started only when the system accepts its signature and a certificate of its signer's chain
// (the signer itself or a CA above it) is listed. Without it nothing is checked.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Assinatura.h"
#include "platform/PoliticasDoRegistro.h"

inline constexpr wchar_t kPoliticaEditores[] = L"EditoresConfiaveis";

struct EditoresConfiaveis {
    // Upper-case hex without spaces: 40 digits (SHA-1) or 64 (SHA-256).
    std::set<std::string> impressoes{};
    // Entries that are neither, as typed: ignored; empty ones are skipped without a word. A
    // list with none valid trusts nothing.
    std::vector<std::wstring> invalidas{};
};

// The entries of the list, spaces (a certificate dialog shows them grouped) and case ignored.
EditoresConfiaveis InterpretarEditores(const std::vector<std::wstring>& entradas);

// The machine's policy, read afresh; nullopt only when the value is not there, and the check is
// off. A value that is there turns it on, whatever it holds: one with no valid thumbprint (no
// string at all, or none that is one) trusts nothing, and one that is no list of strings is
// listed as invalid.
std::optional<EditoresConfiaveis> LerEditoresConfiaveis(plataforma::PoliticasDoRegistro& politicas);

enum class Veredito {
    Confiavel,
    SemAssinatura,
    Danificada,
    EditorNaoListado,
    NenhumEditorListado,  // the policy lists no valid thumbprint: nothing is trusted
    CadeiaNaoConfiavel,
    FalhaNaVerificacao,
};

struct Julgamento {
    Veredito veredito = Veredito::FalhaNaVerificacao;
    std::wstring assunto{};  // the signer's subject; empty without a signer
    std::string impressao{}; // SHA-256 of the signer's certificate; empty without a signer
    plataforma::Falha falha{}; // the system's answer when it refused the signature
    bool confiavel() const { return veredito == Veredito::Confiavel; }
};

Julgamento Julgar(const EditoresConfiaveis& editores, const plataforma::Assinatura& assinatura);

// "sem assinatura", "assinatura danificada", ... as an administrator reads it.
std::wstring VereditoEmPalavras(Veredito veredito);

// What the person at the screen reads when a program is refused.
std::wstring MsgProgramaRecusado(const std::wstring& programa);
