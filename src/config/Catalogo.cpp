/*
 * Holds the fixed table of known modules and answers what a pair of config.txt lines means:
 * whether a row recognises the key line, which program it stands for and which caption to show.
 * Two orderings of the same rows are built on first use, one for the launcher and one for the
 * configuration window. They hold pointers into the table, not copies.
 */
#include "config/Catalogo.h"

#include <algorithm>
#include <array>

namespace config {

namespace {

using enum PoliticaLegenda;

// An extra-program line: "Extra" and then the program file name, cut to 30 characters.
constexpr std::wstring_view kPrefixoExtra = L"Extra";
constexpr std::size_t kTamanhoProgramaExtra = 30;

// The key, not the program, identifies a row: Bemtel.exe and Tarvo.exe both start Tarvo.exe. An
// order of 0 leaves the row out of that chain, as the last two rows are from the configuration
// window's. Orders above 0 must stay distinct within a chain.
constexpr std::array<ModuloDoCatalogo, 14> kCatalogo = {{
    {.chave = L"Tarvo.exe", .programa = L"Tarvo.exe", .legendaPadrao = L"Tarvo",
     .politica = Livre, .ordemNoLancador = 2, .ordemNaConfiguracao = 1},
    {.chave = L"Bemtel.exe", .programa = L"Tarvo.exe", .legendaPadrao = L"Bemtel",
     .politica = Livre, .ordemNoLancador = 1, .ordemNaConfiguracao = 8},
    {.chave = L"Olvar.exe", .programa = L"Olvar.exe", .legendaPadrao = L"Olvar",
     .politica = Livre, .ordemNoLancador = 7, .ordemNaConfiguracao = 2},
    {.chave = L"Lumar.exe", .programa = L"Lumar.exe", .legendaPadrao = L"Lumar",
     .politica = Fixa, .ordemNoLancador = 8, .ordemNaConfiguracao = 4},
    {.chave = L"Fidrix.exe", .programa = L"Fidrix.exe", .legendaPadrao = L"Fidrix",
     .politica = Fixa, .ordemNoLancador = 5, .ordemNaConfiguracao = 3},
    {.chave = L"Sendaria.exe", .programa = L"Sendaria.exe", .legendaPadrao = L"Sendária",
     .politica = Fixa, .ordemNoLancador = 6, .ordemNaConfiguracao = 5},
    {.chave = L"Carmex.exe", .programa = L"Carmex.exe", .legendaPadrao = L"Carmex",
     .politica = Fixa, .ordemNoLancador = 3, .ordemNaConfiguracao = 6},
    {.chave = L"Zelnor.exe", .programa = L"Zelnor.exe", .legendaPadrao = L"Zelnor",
     .politica = Livre, .ordemNoLancador = 4, .ordemNaConfiguracao = 7},
    {.chave = L"Rotvel.exe", .programa = L"Rotvel.exe", .legendaPadrao = L"Rotvel",
     .politica = Fixa, .ordemNoLancador = 9, .ordemNaConfiguracao = 9},
    {.chave = L"Hevrin.exe", .programa = L"Hevrin.exe", .legendaPadrao = L"Hévrin",
     .politica = Livre, .ordemNoLancador = 11, .ordemNaConfiguracao = 10},
    {.chave = L"Quimbo.exe", .programa = L"Quimbo.exe", .legendaPadrao = L"Quimbo",
     .politica = Livre, .ordemNoLancador = 10, .ordemNaConfiguracao = 11},
    {.chave = L"Ervalo.exe", .programa = L"Ervalo.exe", .legendaPadrao = L"Ervalo",
     .politica = Livre, .ordemNoLancador = 12, .ordemNaConfiguracao = 12},
    {.chave = L"Nixaro.exe", .programa = L"Nixaro.exe", .legendaPadrao = L"Nixaro",
     .politica = Livre, .ordemNoLancador = 13, .ordemNaConfiguracao = 0},
    {.chave = kPrefixoExtra, .programa = L"", .legendaPadrao = L"Nixaro",
     .politica = Livre, .ordemNoLancador = 14, .ordemNaConfiguracao = 0, .extra = true},
}};

// The pointer to member picks which order field both filters and sorts, so one function serves
// both chains. By the launcher's field the result begins Bemtel, Tarvo, Carmex; by the other,
// Tarvo, Olvar, Fidrix.
std::vector<const ModuloDoCatalogo*> Cadeia(int ModuloDoCatalogo::*ordem) {
    std::vector<const ModuloDoCatalogo*> cadeia;
    for (const ModuloDoCatalogo& linha : kCatalogo) {
        if (linha.*ordem > 0) cadeia.push_back(&linha);
    }
    // This sort is not stable, so two rows with the same order could come out either way round.
    std::ranges::sort(cadeia, {}, [ordem](const ModuloDoCatalogo* linha) { return linha->*ordem; });
    return cadeia;
}

}  // namespace

// Control characters such as tabs count as blank, and so does an empty text; a non-breaking space
// does not.
bool EmBranco(std::wstring_view texto) {
    return std::ranges::all_of(texto, [](wchar_t c) { return c <= L' '; });
}

// The match is case-sensitive. An extra row needs only the prefix, so "Extra" with nothing after
// it is recognised too.
bool ModuloDoCatalogo::Reconhece(std::wstring_view linha) const {
    return extra ? linha.starts_with(chave) : linha == chave;
}

std::wstring ModuloDoCatalogo::ProgramaPara(std::wstring_view linha) const {
    if (!extra) return std::wstring(programa);
    // Call this only for a line that Reconhece accepted: substr throws when the line is shorter
    // than the prefix. "ExtraPonto.exe" gives "Ponto.exe", and "Extra" alone gives an empty name.
    return std::wstring(linha.substr(kPrefixoExtra.size(), kTamanhoProgramaExtra));
}

std::wstring ModuloDoCatalogo::LegendaPara(const std::wstring& linhaLegenda) const {
    // A Fixa row ignores what the file says. A Livre row takes the caption line untrimmed, unless
    // it is blank.
    if (politica == Fixa || EmBranco(linhaLegenda)) return std::wstring(legendaPadrao);
    return linhaLegenda;
}

std::span<const ModuloDoCatalogo> Catalogo() { return kCatalogo; }

const std::vector<const ModuloDoCatalogo*>& CadeiaDoLancador() {
    // Built once, on the first call. The pointers stay valid because the table lives as long as
    // the program.
    static const auto cadeia = Cadeia(&ModuloDoCatalogo::ordemNoLancador);
    return cadeia;
}

const std::vector<const ModuloDoCatalogo*>& CadeiaDaConfiguracao() {
    static const auto cadeia = Cadeia(&ModuloDoCatalogo::ordemNaConfiguracao);
    return cadeia;
}

}  // namespace config
