// The modules the launcher knows: one row per key line that config.txt may hold. Both readers'
// chains of tests and the writer's order of entries come from this one table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace config {

enum class PoliticaLegenda {
    Livre,  // the caption line is the caption, unless it is blank
    Fixa,   // the caption line is read and ignored; the default caption is always used
};

struct ModuloDoCatalogo {
    std::wstring_view chave;           // the key line, compared exactly (or a prefix, see extra)
    std::wstring_view programa;        // the file that the module's button starts
    std::wstring_view legendaPadrao;
    PoliticaLegenda politica;
    int ordemNoLancador;               // place in the launcher window's chain of tests
    int ordemNaConfiguracao;           // place in the configuration window's chain; 0: not in it
    bool extra = false;                // "Extra" followed by any program file name

    // Whether a key line names this row: exact and case-sensitive, no trimming.
    bool Reconhece(std::wstring_view linha) const;
    // The program that a button for this key line starts.
    std::wstring ProgramaPara(std::wstring_view linha) const;
    // The caption for a caption line: the line itself unless it is blank or the caption is fixed.
    std::wstring LegendaPara(const std::wstring& linhaLegenda) const;
};

// In the order in which the configuration window writes entries.
std::span<const ModuloDoCatalogo> Catalogo();

// The rows in the order that the launcher window tests a key line against them.
const std::vector<const ModuloDoCatalogo*>& CadeiaDoLancador();
// The selectable rows in the order that the configuration window tests a key line against them.
const std::vector<const ModuloDoCatalogo*>& CadeiaDaConfiguracao();

// The companion program that goes with "Quimbo.exe".
inline constexpr std::wstring_view kProgramaQuimbo = L"Quimbo.exe";
inline constexpr std::wstring_view kCompanheiroQuimbo = L"QuimboPonte.exe";

// Blank means empty once spaces and control characters are trimmed from both ends.
bool EmBranco(std::wstring_view texto);

}  // namespace config
