// The launcher window with the real Zarpar.exe under Wine: its size and place by the number
// of modules, the captions read from its real controls, F-keys that start a module, and
// remote mode, in which the launcher stays open.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "apoio/LancadorNaTela.h"

namespace {

using namespace e2e;

// Takes the first number xdotool prints, which is the width. If the tool fails or prints nothing
// numeric, the result is 0, so callers must check it before computing with it.
int LarguraDaTela() {
    Resultado r = Executar({"xdotool", "getdisplaygeometry"}, milliseconds(5000));
    std::istringstream texto(r.saida);
    int largura = 0;
    texto >> largura;
    return largura;
}

class JanelaLancador : public LancadorNaTela {
protected:
    // config.txt with the first `quantos` modules, each present on the server.
    void Configurar(int quantos, bool remoto = false) {
        std::vector<std::string> entradas;
        // Each module takes two entries, its file name and an empty caption. `quantos` must not
        // exceed the length of `kModulos`, since nothing here checks it.
        for (int i = 0; i < quantos; ++i) {
            entradas.insert(entradas.end(), {kModulos[i], ""});
            inst.CriarModulo(inst.Servidor(), kModulos[i], kOntem);
        }
        inst.EscreverConfigPadrao(entradas, remoto);
    }

    // The command line a started module is expected to record. Only the path is quoted, and
    // `parametros` is appended as is, so it must bring its own leading space.
    std::string Linha(const char* modulo, const std::string& parametros = "") const {
        return "\"" + inst.LocalWindows() + modulo + "\"" + parametros;
    }
};

TEST_F(JanelaLancador, TamanhoPosicaoELegendasPorQuantidadeDeModulos) {
    const int larguraTela = LarguraDaTela();
    ASSERT_GT(larguraTela, 0);
    // Each module after the first adds 116 pixels (130 + 2 * 116 = 362), but seven give 805, not
    // 826, and an empty list is as wide as a full one.
    for (const auto& [quantos, largura] : {std::pair{0, 805}, {1, 130}, {3, 362}, {7, 805}}) {
        SCOPED_TRACE(quantos);
        Configurar(quantos);
        const Janela janela = Abrir();
        Captura("janela_" + std::to_string(quantos) + "_modulos");

        EXPECT_EQ(janela.Largura(), largura);
        EXPECT_EQ(janela.Altura(), 185);
        // Each half is truncated separately: on a 1024-pixel screen a width of 805 gives 512 - 402
        // = 110, while (1024 - 805) / 2 would give 109.
        EXPECT_EQ(janela.esquerda, larguraTela / 2 - largura / 2);
        EXPECT_EQ(janela.topo, 200);

        std::vector<std::string> esperados(kLegendas, kLegendas + quantos);
        esperados.push_back("Sair");
        EXPECT_EQ(TextosVisiveis("Button"), esperados);
        const auto rotulos = TextosVisiveis("Static");
        // All seven key labels are expected even when fewer modules are configured.
        for (int n = 1; n <= 7; ++n) {
            EXPECT_EQ(std::count(rotulos.begin(), rotulos.end(), "F" + std::to_string(n)), 1);
        }
        // Ends this launcher before the next pass rewrites the configuration and opens another.
        zarpar->Matar();
    }
}

TEST_F(JanelaLancador, F2IniciaOSegundoModuloComOParametroEOLancadorTermina) {
    Configurar(3);
    // The window the look paints alone appears without the common controls and their theming.
    inst.ambiente["WINEDEBUG"] = "+loaddll";
    const Janela janela = Abrir({"-empresa"});

    PressionarNaJanela(janela, "F2");

    EXPECT_EQ(Instalacao::EsperarRegistros(inst.Local() / "Fidrix.exe"),
              std::vector<std::string>{Linha("Fidrix.exe", " -empresa")});
    EXPECT_EQ(zarpar->Esperar(milliseconds(15000)), std::optional<int>(0));
    EXPECT_EQ(LerArquivo(inst.Local() / "Fidrix.exe"), LerArquivo(inst.Servidor() / "Fidrix.exe"));
    EXPECT_FALSE(fs::exists(inst.Local() / "Olvar.exe"));
    const std::string saida = inst.Saida();
    // Guards the next check: with an empty trace, the absence of comctl32 would prove nothing.
    ASSERT_NE(saida.find("winex11.drv"), std::string::npos) << "no loader trace to look at";
    EXPECT_EQ(saida.find("comctl32"), std::string::npos);
}

TEST_F(JanelaLancador, ModoRemotoFicaAbertoEMostraALegendaDeNovo) {
    Configurar(3, true);
    const Janela janela = Abrir();
    EXPECT_EQ(TextosVisiveis("Button").back(), "Logoff");

    PressionarNaJanela(janela, "F1");

    EXPECT_EQ(Instalacao::EsperarRegistros(inst.Local() / "Olvar.exe"),
              std::vector<std::string>{Linha("Olvar.exe")});
    // Leaves time for a launcher that wrongly quits after starting the module to do so; checked at
    // once, it could still be running.
    std::this_thread::sleep_for(milliseconds(800));
    EXPECT_TRUE(zarpar->Rodando()) << "in remote mode the launcher stays open";
    EXPECT_EQ(TextosVisiveis("Button"),
              (std::vector<std::string>{"Olvar", "Fidrix", "Sendária", "Logoff"}));
    Captura("modo_remoto_depois_de_F1");
}

TEST_F(JanelaLancador, F5ComTresModulosNaoFazNada) {
    Configurar(3);
    const Janela janela = Abrir();

    PressionarNaJanela(janela, "F5");

    // Nothing signals that a key was ignored, so the test waits long enough for a wrong launch to
    // show.
    std::this_thread::sleep_for(milliseconds(1500));
    EXPECT_TRUE(zarpar->Rodando());
    EXPECT_TRUE(fs::is_empty(inst.Local())) << "nothing may be copied or started";
}

TEST_F(JanelaLancador, CentenasDeEntradasELinhasDeMegabytesAbremNaHora) {
    // A 3 MiB caption on the first module, then 400 more modules, far beyond the seven that get
    // buttons.
    std::vector<std::string> entradas = {"Olvar.exe", std::string(3 * 1024 * 1024, 'x')};
    for (int i = 0; i < 400; ++i) entradas.insert(entradas.end(), {"Hevrin.exe", "Hévrin " + std::to_string(i)});
    inst.EscreverConfigPadrao(entradas);

    const Janela janela = Abrir();
    Captura("entradas_demais");

    EXPECT_EQ(janela.Largura(), 805);
    const auto botoes = TextosVisiveis("Button");
    // Seven modules plus the exit button. Index 0 holds the huge caption, so "Hévrin 0" is at 1
    // and the seventh module, "Hévrin 5", at 6.
    ASSERT_EQ(botoes.size(), 8u);
    EXPECT_EQ(botoes[1], "Hévrin 0");
    EXPECT_EQ(botoes[6], "Hévrin 5");
    // Still answering: a key that names no module changes nothing and the window stays.
    PressionarNaJanela(janela, "F9");
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(zarpar->Rodando());
    // A live process alone could have lost its window, so the window is looked up too.
    EXPECT_TRUE(EsperarJanela(Filtro(false), milliseconds(3000)).has_value());
}

}  // namespace
