#include "config/Catalogo.h"

#include <algorithm>
#include <array>

namespace config {

namespace {

using enum PoliticaLegenda;

// An extra-program line: "Extra" and then the program file name, cut to 30 characters.
constexpr std::wstring_view kPrefixoExtra = L"Extra";
constexpr std::size_t kTamanhoProgramaExtra = 30;

constexpr std::array<ModuloDoCatalogo, 14> kCatalogo = {{
    {L"Tarvo.exe", L"Tarvo.exe", L"Tarvo", Livre, 2, 1},
    {L"Bemtel.exe", L"Tarvo.exe", L"Bemtel", Livre, 1, 8},
    {L"Olvar.exe", L"Olvar.exe", L"Olvar", Livre, 7, 2},
    {L"Lumar.exe", L"Lumar.exe", L"Lumar", Fixa, 8, 4},
    {L"Fidrix.exe", L"Fidrix.exe", L"Fidrix", Fixa, 5, 3},
    {L"Sendaria.exe", L"Sendaria.exe", L"Sendária", Fixa, 6, 5},
    {L"Carmex.exe", L"Carmex.exe", L"Carmex", Fixa, 3, 6},
    {L"Zelnor.exe", L"Zelnor.exe", L"Zelnor", Livre, 4, 7},
    {L"Rotvel.exe", L"Rotvel.exe", L"Rotvel", Fixa, 9, 9},
    {L"Hevrin.exe", L"Hevrin.exe", L"Hévrin", Livre, 11, 10},
    {L"Quimbo.exe", L"Quimbo.exe", L"Quimbo", Livre, 10, 11},
    {L"Ervalo.exe", L"Ervalo.exe", L"Ervalo", Livre, 12, 12},
    {L"Nixaro.exe", L"Nixaro.exe", L"Nixaro", Livre, 13, 0},
    {kPrefixoExtra, L"", L"Nixaro", Livre, 14, 0, true},
}};

std::vector<const ModuloDoCatalogo*> Cadeia(int ModuloDoCatalogo::*ordem) {
    std::vector<const ModuloDoCatalogo*> cadeia;
    for (const ModuloDoCatalogo& linha : kCatalogo) {
        if (linha.*ordem > 0) cadeia.push_back(&linha);
    }
    std::ranges::sort(cadeia, {}, [ordem](const ModuloDoCatalogo* linha) { return linha->*ordem; });
    return cadeia;
}

}  // namespace

bool EmBranco(std::wstring_view texto) {
    return std::ranges::all_of(texto, [](wchar_t c) { return c <= L' '; });
}

bool ModuloDoCatalogo::Reconhece(std::wstring_view linha) const {
    return extra ? linha.starts_with(chave) : linha == chave;
}

std::wstring ModuloDoCatalogo::ProgramaPara(std::wstring_view linha) const {
    if (!extra) return std::wstring(programa);
    return std::wstring(linha.substr(kPrefixoExtra.size(), kTamanhoProgramaExtra));
}

std::wstring ModuloDoCatalogo::LegendaPara(const std::wstring& linhaLegenda) const {
    if (politica == Fixa || EmBranco(linhaLegenda)) return std::wstring(legendaPadrao);
    return linhaLegenda;
}

std::span<const ModuloDoCatalogo> Catalogo() { return kCatalogo; }

const std::vector<const ModuloDoCatalogo*>& CadeiaDoLancador() {
    static const auto cadeia = Cadeia(&ModuloDoCatalogo::ordemNoLancador);
    return cadeia;
}

const std::vector<const ModuloDoCatalogo*>& CadeiaDaConfiguracao() {
    static const auto cadeia = Cadeia(&ModuloDoCatalogo::ordemNaConfiguracao);
    return cadeia;
}

}  // namespace config
