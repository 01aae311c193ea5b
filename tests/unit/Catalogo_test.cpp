// The module catalogue: the one table behind both readers' chains of tests. A chain's order
// shows in one slot: a caption line that equals a key tested later is taken as that key, so
// a slot holding every key in chain order matches them all, one after another.
#include <gtest/gtest.h>

#include "comum/TextoConfig.h"
#include "config/ArquivoConfig.h"
#include "config/EntradasConfig.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using texto_config::Cabecalho;
using texto_config::Linhas;

config::LeitorLinhas Leitor(plataforma::SistemaMemoria& sistema, const std::string& entradas) {
    sistema.Criar(L"C:\\Tessel\\config.txt", Cabecalho() + entradas);
    return config::AbrirConfig(sistema, sistema);
}

TEST(Catalogo, OLancadorTestaNaSuaOrdem) {
    plataforma::SistemaMemoria sistema;
    config::LeitorLinhas leitor = Leitor(
        sistema, Linhas({"Bemtel.exe", "Tarvo.exe", "Carmex.exe", "Zelnor.exe", "Fidrix.exe", "Sendaria.exe",
                         "Olvar.exe", "Lumar.exe", "Rotvel.exe", "Quimbo.exe", "Hevrin.exe", "Ervalo.exe",
                         "Nixaro.exe", "ExtraFim.exe", "Fim", "Olvar.exe", "Depois"}));
    config::LerChavesDoLancador(leitor);
    // All fourteen tests in the first slot; the second slot holds the entry after them.
    EXPECT_EQ(config::LerEntradasDoLancador(leitor),
              (std::vector<config::BotaoModulo>{{L"Fim.exe", L"Fim"}, {L"Olvar.exe", L"Depois"}}));
}

TEST(Catalogo, AConfiguracaoTestaNaSuaOrdem) {
    plataforma::SistemaMemoria sistema;
    const std::vector<std::wstring> cadeia = {L"Tarvo.exe",  L"Olvar.exe",  L"Fidrix.exe",   L"Lumar.exe",
                                              L"Sendaria.exe", L"Carmex.exe", L"Zelnor.exe", L"Bemtel.exe",
                                              L"Rotvel.exe", L"Hevrin.exe", L"Quimbo.exe",  L"Ervalo.exe"};
    std::string entradas;
    for (const std::wstring& chave : cadeia) entradas += Linhas({std::string(chave.begin(), chave.end())});
    config::LeitorLinhas leitor = Leitor(sistema, entradas + Linhas({"Fim", "Olvar.exe", "Depois"}));
    config::LeituraDaConfiguracao lido;
    config::LerParaAConfiguracao(leitor, L',', lido);

    // Each key is read as the caption line of the one before it, all in the first slot.
    std::vector<std::pair<std::wstring, std::wstring>> selecoes;
    for (const config::SelecaoLida& s : lido.selecoes) selecoes.emplace_back(s.modulo->chave, s.linhaLegenda);
    std::vector<std::pair<std::wstring, std::wstring>> esperadas;
    for (std::size_t i = 0; i + 1 < cadeia.size(); ++i) esperadas.emplace_back(cadeia[i], cadeia[i + 1]);
    esperadas.emplace_back(cadeia.back(), L"Fim");
    esperadas.emplace_back(L"Olvar.exe", L"Depois");
    EXPECT_EQ(selecoes, esperadas);
}

}  // namespace
