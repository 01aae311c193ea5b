#include "config/ArquivoConfig.h"

#include <cwchar>
#include <cwctype>

#include "platform/Ansi.h"

namespace config {

namespace {

std::wstring Aparado(const std::wstring& texto) {
    const auto inicio = texto.find_first_not_of(L" \t");
    if (inicio == std::wstring::npos) return {};
    const auto fim = texto.find_last_not_of(L" \t");
    return texto.substr(inicio, fim - inicio + 1);
}

bool IgualSemCaixa(const std::wstring& a, const wchar_t* b) {
    const std::size_t n = std::wcslen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

// A decimal number such as "0", "-1", "2.5" or "1e3", blanks around it allowed.
std::optional<double> Numero(const std::wstring& linha) {
    const std::wstring texto = Aparado(linha);
    if (texto.empty()) return std::nullopt;
    const wchar_t primeiro = texto[0];
    if (!std::iswdigit(primeiro) && primeiro != L'-' && primeiro != L'+' && primeiro != L'.') {
        return std::nullopt;  // keeps "inf" and "nan" out
    }
    wchar_t* fim = nullptr;
    const double valor = std::wcstod(texto.c_str(), &fim);
    if (fim == texto.c_str() || *fim != L'\0') return std::nullopt;
    return valor;
}

}  // namespace

std::wstring CaminhoConfig(plataforma::Sistema& sistema) {
    return sistema.PastaDoExecutavel() + L"config.txt";
}

LeitorLinhas AbrirConfig(plataforma::Sistema& sistema) {
    return LeitorLinhas(sistema.AbrirLeitura(CaminhoConfig(sistema)));
}

bool ChaveLigadaNoLancador(const std::wstring& linha) { return linha == L"TRUE"; }

std::optional<bool> ChaveLigadaNaConfiguracao(const std::wstring& linha) {
    if (IgualSemCaixa(linha, L"true")) return true;
    if (IgualSemCaixa(linha, L"false")) return false;
    if (const auto numero = Numero(linha)) return *numero != 0.0;
    return std::nullopt;
}

std::string SerializarConfig(const Configuracao& configuracao) {
    std::string bytes;
    const auto linha = [&bytes](const std::wstring& texto) {
        bytes += plataforma::ParaAnsi(texto);
        bytes += "\r\n";
    };
    linha(configuracao.pastaLocal);
    linha(configuracao.pastaServidor);
    linha(configuracao.conexaoRemota ? L"TRUE" : L"FALSE");
    linha(configuracao.roteadorRest ? L"TRUE" : L"FALSE");
    for (const EntradaModulo& entrada : configuracao.entradas) {
        linha(entrada.chave);
        linha(entrada.legenda);
    }
    return bytes;
}

void GravarConfig(plataforma::Sistema& sistema, const Configuracao& configuracao) {
    sistema.GravarAtomico(CaminhoConfig(sistema), SerializarConfig(configuracao));
}

}  // namespace config
