// The module entries of config.txt as each window reads them. Both read a fixed number of
// entry slots after the four header lines and ignore whatever follows; both test a key line
// against their chain of catalogue rows with independent tests, so a caption line read by
// one test is the line that the later tests of the same slot see.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/Catalogo.h"
#include "config/LeitorLinhas.h"

namespace config {

// Module buttons of the launcher window, F1 to F7.
inline constexpr int kBotoesModulo = 7;
// Entry slots that the launcher window reads.
inline constexpr int kSlotsDoLancador = 9;
// Entry slots that the configuration window reads: as many entries as it can write, one per
// selector, so that opening and saving never loses one of its own entries.
inline constexpr int kSlotsDaConfiguracao = 11;

struct BotaoModulo {
    std::wstring programa;  // what the button starts
    std::wstring legenda;
    bool operator==(const BotaoModulo&) const = default;
};

// The launcher window's entry slots, read after its switch lines (LerChavesDoLancador): one
// module per recognised entry, in the order of the entries; the window gives buttons to the
// first kBotoesModulo of them. A blank line uses up a slot; a key line that names no module
// uses up its slot and names nothing. Throws plataforma::ErroES.
std::vector<BotaoModulo> LerEntradasDoLancador(LeitorLinhas& config);

// One key line matched by a selectable row, with the line read after it as its caption line.
struct SelecaoLida {
    const ModuloDoCatalogo* modulo;
    std::wstring linhaLegenda;
};

// What the configuration window takes from config.txt.
struct LeituraDaConfiguracao {
    std::optional<std::wstring> pastaLocal, pastaServidor;  // nothing for a line not read
    // Lines 3 and 4 by the lenient rule; nothing for text that the rule does not accept, nor
    // for a line not read.
    std::optional<bool> conexaoRemota, roteadorRest;
    bool cabecalhoLido = false;  // lines 1 to 4 were read
    // Every match, in the order read: a later match of a module sharing a selector group or a
    // caption field overrides an earlier one.
    std::vector<SelecaoLida> selecoes;
};

// Reads lines 1 to 4 and the entry slots as the configuration window does, into `lido` as it
// goes: after an input/output error (plataforma::ErroES, thrown) `lido` holds what was read
// before it.
void LerParaAConfiguracao(LeitorLinhas& config, wchar_t separadorDecimal,
                          LeituraDaConfiguracao& lido);

}  // namespace config
