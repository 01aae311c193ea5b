#include "config/Catalogo.h"

#include <algorithm>
#include <array>

namespace config {

namespace {

using enum PoliticaLegenda;

// An extra-program line: "Extra" and then the program file name, cut to 30 characters.
constexpr std::wstring_view kPrefixoExtra = L"Extra";
constexpr std::size_t kTamanhoProgramaExtra = 30;

constexpr std::array<ModuleEntry, 14> kCatalogo = {{
    {L"Tarvo.exe", L"Tarvo.exe", L"Tarvo", Livre, L"rbTarvo", L"edTarvo", 2, 1},
    {L"Bemtel.exe", L"Tarvo.exe", L"Bemtel", Livre, L"rbBemtel", L"edTarvo", 1, 8},
    {L"Olvar.exe", L"Olvar.exe", L"Olvar", Livre, L"cbOlvar", L"edOlvar", 7, 2},
    {L"Lumar.exe", L"Lumar.exe", L"Lumar", Fixa, L"cbLumar", L"", 8, 4},
    {L"Fidrix.exe", L"Fidrix.exe", L"Fidrix", Fixa, L"cbFidrix", L"", 5, 3},
    {L"Sendaria.exe", L"Sendaria.exe", L"Sendária", Fixa, L"cbSendaria", L"", 6, 5},
    {L"Carmex.exe", L"Carmex.exe", L"Carmex", Fixa, L"cbCarmex", L"", 3, 6},
    {L"Zelnor.exe", L"Zelnor.exe", L"Zelnor", Livre, L"cbZelnor", L"edZelnor", 4, 7},
    {L"Rotvel.exe", L"Rotvel.exe", L"Rotvel", Fixa, L"cbRotvel", L"", 9, 9},
    {L"Hevrin.exe", L"Hevrin.exe", L"Hévrin", Livre, L"cbHevrin", L"edHevrin", 11, 10},
    {L"Quimbo.exe", L"Quimbo.exe", L"Quimbo", Livre, L"rbQuimbo", L"edQuimbo", 10, 11},
    {L"Ervalo.exe", L"Ervalo.exe", L"Ervalo", Livre, L"rbErvalo", L"edHevrin", 12, 12},
    {L"Nixaro.exe", L"Nixaro.exe", L"Nixaro", Livre, L"", L"", 13, 0},
    {kPrefixoExtra, L"", L"Nixaro", Livre, L"", L"", 14, 0, true},
}};

std::vector<const ModuleEntry*> Cadeia(int ModuleEntry::*ordem) {
    std::vector<const ModuleEntry*> cadeia;
    for (const ModuleEntry& linha : kCatalogo) {
        if (linha.*ordem > 0) cadeia.push_back(&linha);
    }
    std::ranges::sort(cadeia, {}, [ordem](const ModuleEntry* linha) { return linha->*ordem; });
    return cadeia;
}

}  // namespace

bool EmBranco(std::wstring_view texto) {
    return std::ranges::all_of(texto, [](wchar_t c) { return c <= L' '; });
}

bool ModuleEntry::Reconhece(std::wstring_view linha) const {
    return extra ? linha.starts_with(chave) : linha == chave;
}

std::wstring ModuleEntry::ProgramaPara(std::wstring_view linha) const {
    if (!extra) return std::wstring(programa);
    return std::wstring(linha.substr(kPrefixoExtra.size(), kTamanhoProgramaExtra));
}

std::wstring ModuleEntry::LegendaPara(const std::wstring& linhaLegenda) const {
    if (politica == Fixa || EmBranco(linhaLegenda)) return std::wstring(legendaPadrao);
    return linhaLegenda;
}

std::span<const ModuleEntry> ModuleCatalogue() { return kCatalogo; }

const std::vector<const ModuleEntry*>& CadeiaDoLancador() {
    static const auto cadeia = Cadeia(&ModuleEntry::ordemNoLancador);
    return cadeia;
}

const std::vector<const ModuleEntry*>& CadeiaDaConfiguracao() {
    static const auto cadeia = Cadeia(&ModuleEntry::ordemNaConfiguracao);
    return cadeia;
}

}  // namespace config
