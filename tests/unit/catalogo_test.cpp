// The module catalogue: the one table behind both readers' chains of tests and the writer.
#include <gtest/gtest.h>

#include "config/Catalogo.h"

namespace {

// Reduces a chain to its keys in the same order, so that a failed comparison prints names and not
// addresses. The entries are dereferenced unchecked, so a chain must hold no null.
std::vector<std::wstring> Chaves(const std::vector<const config::ModuleEntry*>& cadeia) {
    std::vector<std::wstring> chaves;
    for (const config::ModuleEntry* m : cadeia) chaves.emplace_back(m->chave);
    return chaves;
}

// Vectors compare position by position, so a swapped pair fails. The launcher tests fourteen keys;
// the window's chain has the same ones without Nixaro.exe and Extra, in another order.
TEST(Catalogo, CadaLeitorTestaNaSuaOrdem) {
    EXPECT_EQ(Chaves(config::CadeiaDoLancador()),
              (std::vector<std::wstring>{L"Bemtel.exe", L"Tarvo.exe", L"Carmex.exe", L"Zelnor.exe",
                                         L"Fidrix.exe", L"Sendaria.exe", L"Olvar.exe", L"Lumar.exe",
                                         L"Rotvel.exe", L"Quimbo.exe", L"Hevrin.exe", L"Ervalo.exe",
                                         L"Nixaro.exe", L"Extra"}));
    EXPECT_EQ(Chaves(config::CadeiaDaConfiguracao()),
              (std::vector<std::wstring>{L"Tarvo.exe", L"Olvar.exe", L"Fidrix.exe", L"Lumar.exe",
                                         L"Sendaria.exe", L"Carmex.exe", L"Zelnor.exe", L"Bemtel.exe",
                                         L"Rotvel.exe", L"Hevrin.exe", L"Quimbo.exe", L"Ervalo.exe"}));
}

TEST(Catalogo, OEscritorGravaOsSelecionaveisNaOrdemDaTabela) {
    std::vector<std::wstring> selecionaveis;
    for (const config::ModuleEntry& m : config::ModuleCatalogue()) {
        // An empty seletor marks a module that has no control in the configuration window, so it
        // is never among those written.
        if (!m.seletor.empty()) selecionaveis.emplace_back(m.chave);
    }
    // The same twelve keys as the window's reading chain, but in table order: Bemtel.exe is second
    // here and eighth there.
    EXPECT_EQ(selecionaveis,
              (std::vector<std::wstring>{L"Tarvo.exe", L"Bemtel.exe", L"Olvar.exe", L"Lumar.exe",
                                         L"Fidrix.exe", L"Sendaria.exe", L"Carmex.exe", L"Zelnor.exe",
                                         L"Rotvel.exe", L"Hevrin.exe", L"Quimbo.exe", L"Ervalo.exe"}));
}

}  // namespace
