// Group Policy values with the real Zarpar.exe under Wine, written into the prefix's registry:
// a policy's server folder wins over line 2 of config.txt, and a policy's module list gives
// the launcher window's buttons and F-keys.
#include <gtest/gtest.h>

#include "apoio/LancadorNaTela.h"
#include "apoio/PoliticasDeTeste.h"

namespace {

using namespace e2e;

class Politicas : public LancadorNaTela {
protected:
    PoliticasDeTeste politicas;
};

TEST_F(Politicas, PastaDoServidorDaPoliticaVenceALinha2) {
    const fs::path daPolitica = inst.Pasta() / "gpo";
    fs::create_directories(daPolitica);
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "linha 2");
    inst.CriarModulo(daPolitica, "Olvar.exe", kOntem + 60, "politica");
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    politicas.Maquina("PastaServidor", "REG_SZ", CaminhoWindows(daPolitica) + "\\");

    const Janela janela = Abrir();
    PressionarNaJanela(janela, "F1");

    EXPECT_EQ(Instalacao::EsperarRegistros(inst.Local() / "Olvar.exe").size(), 1u) << inst.Saida();
    EXPECT_EQ(zarpar->Esperar(milliseconds(15000)), std::optional<int>(0));
    EXPECT_EQ(LerArquivo(inst.Local() / "Olvar.exe"), LerArquivo(daPolitica / "Olvar.exe"))
        << "the module comes from the policy's folder";
}

TEST_F(Politicas, ListaDeModulosDaPoliticaDaBotoesETeclas) {
    inst.CriarModulo(inst.Servidor(), "Fidrix.exe", kOntem);
    inst.CriarModulo(inst.Servidor(), "Hevrin.exe", kOntem);
    inst.EscreverConfigPadrao({"Olvar.exe", "Do arquivo"});
    // The user's list, with the machine's wrong type passed over.
    politicas.Maquina("Modulos", "REG_SZ", "Olvar.exe");
    politicas.Usuario("Modulos", "REG_MULTI_SZ", "Fidrix.exe\\0 Hevrin.exe = Vendas e Estoque ");

    const Janela janela = Abrir();
    Captura("janela_com_modulos_da_politica");
    EXPECT_EQ(TextosVisiveis("Button"), (std::vector<std::string>{"Fidrix", "Vendas e Estoque", "Sair"}));
    EXPECT_EQ(janela.Largura(), 246);

    PressionarNaJanela(janela, "F2");
    EXPECT_EQ(Instalacao::EsperarRegistros(inst.Local() / "Hevrin.exe"),
              std::vector<std::string>{"\"" + inst.LocalWindows() + "Hevrin.exe\""});
    EXPECT_EQ(zarpar->Esperar(milliseconds(15000)), std::optional<int>(0));
    EXPECT_FALSE(fs::exists(inst.Local() / "Olvar.exe"));
}

}  // namespace
