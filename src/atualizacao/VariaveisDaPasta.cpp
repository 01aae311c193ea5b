#include "atualizacao/VariaveisDaPasta.h"

#include <cwctype>

namespace {

bool MesmoNome(const std::wstring& nome, const wchar_t* outro) {
    std::size_t i = 0;
    for (; i < nome.size() && outro[i] != L'\0'; ++i)
        if (std::towupper(nome[i]) != std::towupper(outro[i])) return false;
    return i == nome.size() && outro[i] == L'\0';
}

// What the token and the profile give instead of the environment: USERNAME the token's account
// (no folder below), the others a folder below the profile.
constexpr const wchar_t* kDoUsuario[][2] = {
    {L"USERNAME", nullptr},
    {L"USERPROFILE", L""},
    {L"LOCALAPPDATA", L"\\AppData\\Local"},
    {L"APPDATA", L"\\AppData\\Roaming"},
};

// A variable's value for a machine policy; empty when no source the user cannot set has one
// (a token or profile that cannot be read gives none either).
std::wstring DaMaquina(plataforma::Sistema& sistema, const std::wstring& nome) {
    for (const auto& [variavel, abaixo] : kDoUsuario) {
        if (!MesmoNome(nome, variavel)) continue;
        if (abaixo == nullptr) return sistema.NomeDoUsuario();
        std::wstring perfil = sistema.PastaDoPerfil();
        if (!perfil.empty()) perfil += abaixo;
        return perfil;
    }
    return sistema.VariavelDaMaquina(nome);
}

}  // namespace

std::wstring ExpandirPasta(plataforma::Sistema& sistema, const std::wstring& linha, config::Origem origem) {
    if (origem != config::Origem::PoliticaDaMaquina) return sistema.ExpandirVariaveis(linha);
    // As the system expands variables: a '%' that opens no name with a value is kept, and may
    // close one; a value put in is not looked at again.
    std::wstring expandida;
    std::size_t copiada = 0;  // how much of the line is in expandida
    for (std::size_t abre = linha.find(L'%'); abre != std::wstring::npos;) {
        const std::size_t fecha = linha.find(L'%', abre + 1);
        if (fecha == std::wstring::npos) break;
        const std::wstring valor =
            fecha > abre + 1 ? DaMaquina(sistema, linha.substr(abre + 1, fecha - abre - 1)) : std::wstring();
        if (valor.empty()) {
            abre = fecha;
            continue;
        }
        expandida.append(linha, copiada, abre - copiada).append(valor);
        copiada = fecha + 1;
        abre = linha.find(L'%', copiada);
    }
    return expandida.append(linha, copiada);
}
