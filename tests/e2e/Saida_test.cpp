// Leaving the launcher with the real Zarpar.exe under Wine: "Sair" ends it; in remote mode
// "Logoff" ends it and the Windows session, which the session's windowed programs are told.
#include <gtest/gtest.h>

#include <thread>

#include "apoio/LancadorNaTela.h"

namespace {

using namespace e2e;

const std::time_t kOntem = (std::time(nullptr) / 86400 - 1) * 86400 + 10 * 3600;

class Saida : public LancadorNaTela {};

TEST_F(Saida, SairEncerraOLancador) {
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem);
    Abrir();
    const auto sair = Controle("Button", "Sair");
    ASSERT_TRUE(sair) << "no Sair button";

    ClicarNo(*sair);

    EXPECT_EQ(zarpar->Esperar(milliseconds(15000)), std::optional<int>(0));
    EXPECT_TRUE(fs::is_empty(inst.Local())) << "leaving starts nothing";
}

TEST_F(Saida, LogoffEncerraOLancadorEASessao) {
    inst.EscreverConfigPadrao({"Olvar.exe", ""}, /*remoto=*/true);
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem);
    inst.ambiente["ZARPAR_MODULO_SEM_JANELA"] = std::nullopt;  // a module with a window
    const Janela janela = Abrir();

    PressionarNaJanela(janela, "F1");
    const fs::path modulo = inst.Local() / "Olvar.exe";
    ASSERT_EQ(Instalacao::EsperarRegistros(modulo).size(), 1u);
    FiltroJanelas janelaDoModulo;
    janelaDoModulo.titulo = "Olvar.exe";
    ASSERT_TRUE(EsperarJanela(janelaDoModulo)) << "the module's window did not appear";
    ASSERT_TRUE(zarpar->Rodando()) << "in remote mode the launcher stays open";

    const auto logoff = Controle("Button", "Logoff");
    ASSERT_TRUE(logoff) << "no Logoff button";
    // The module's window is the active one now. Under Wine the first click on another
    // program's window only brings it forward, so click the launcher's background first.
    Clicar(janela.esquerda + 20, janela.topo + 120);
    std::this_thread::sleep_for(milliseconds(700));
    Captura("antes_do_logoff");
    ClicarNo(*logoff);

    EXPECT_TRUE(zarpar->Esperar(milliseconds(15000)).has_value()) << "the launcher did not end";
    const fs::path sessao = modulo.string() + ".sessao.txt";
    for (int i = 0; i < 100 && !fs::exists(sessao); ++i)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(LerArquivo(sessao), "WM_ENDSESSION\n") << "the session was not ended";
    EXPECT_TRUE(EsperarSumir(janelaDoModulo)) << "the session's programs are closed";
}

TEST_F(Saida, DuploCliqueMostraConfigurarSobreOBotaoDeSair) {
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    const Janela janela = Abrir();
    ASSERT_FALSE(Controle("Button", "Configurar"));

    // Below the F-key labels, where only the panel is.
    Clicar(janela.esquerda + 20, janela.topo + 120, 2);

    std::optional<Janela> configurar;
    for (int i = 0; i < 30 && !configurar; ++i) {
        std::this_thread::sleep_for(milliseconds(100));
        configurar = Controle("Button", "Configurar");
    }
    ASSERT_TRUE(configurar) << "a double click must show Configurar";
    const auto sair = Controle("Button", "Sair");
    ASSERT_TRUE(sair);
    EXPECT_EQ(configurar->esquerda, sair->esquerda - 1);
    EXPECT_EQ(configurar->topo, sair->topo);
    EXPECT_EQ(configurar->Largura(), sair->Largura());
    Captura("configurar_visivel");
}

}  // namespace
