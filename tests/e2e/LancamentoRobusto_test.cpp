// Launches as real workstations meet them, with the real Zarpar.exe under Wine: a quick direct
// launch shows no window at all, a long one shows its progress, a double click during a copy
// starts the module once, and a server folder on a share works like any other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "apoio/LancadorNaTela.h"

namespace {

using namespace e2e;

const std::time_t kAnteontem = kOntem - 86400;

class LancamentoRobusto : public LancadorNaTela {
protected:
    // A module on the server of `bytes` bytes (the stub, then zeros) and an older local copy.
    void ModuloGrande(const std::string& nome, std::uintmax_t bytes) {
        const fs::path servidor = inst.CriarModulo(inst.Servidor(), nome, kOntem);
        fs::resize_file(servidor, bytes);
        DefinirHora(servidor, kOntem);
        inst.CriarModulo(inst.Local(), nome, kAnteontem);
    }
    void TearDown() override {
        LancadorNaTela::TearDown();
        // Large files are not worth keeping once the test is over.
        std::error_code erro;
        fs::remove_all(inst.Servidor(), erro);
        fs::remove_all(inst.Local(), erro);
    }
    std::string Argumento(const std::string& nome) {
        const fs::path outra = inst.Pasta() / "outra";
        fs::create_directories(outra);
        EscreverArquivo(outra / nome, "");
        return CaminhoWindows(outra / nome);
    }
};

TEST_F(LancamentoRobusto, DisparoDiretoRapidoNaoMostraJanelaNenhuma) {
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "novo");
    inst.CriarModulo(inst.Local(), "Olvar.exe", kAnteontem);
    // Wine loads its display driver for the first window a program makes: a launch that
    // never loads it has shown nothing.
    inst.ambiente["WINEDEBUG"] = "+loaddll";

    EXPECT_EQ(inst.Executar({Argumento("Olvar.exe")}), 0);

    EXPECT_EQ(Instalacao::EsperarRegistros(inst.Local() / "Olvar.exe").size(), 1u);
    EXPECT_EQ(LerArquivo(inst.Local() / "Olvar.exe"), LerArquivo(inst.Servidor() / "Olvar.exe"));
    const std::string saida = inst.Saida();
    ASSERT_NE(saida.find("Zarpar.exe"), std::string::npos) << "no loader trace to look at";
    EXPECT_EQ(saida.find("winex11.drv"), std::string::npos) << "a window was made";
    EXPECT_EQ(saida.find("comctl32"), std::string::npos) << "the window layer was loaded";
}

TEST_F(LancamentoRobusto, DisparoDiretoLongoMostraOProgresso) {
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    ModuloGrande("Olvar.exe", std::uintmax_t{1} << 30);

    zarpar = inst.Iniciar({Argumento("Olvar.exe")});
    FiltroJanelas progresso;
    progresso.classe = "JanelaDeProgresso";
    progresso.soVisiveis = true;
    progresso.filhas = true;
    const auto janela = EsperarJanela(progresso, milliseconds(30000));
    ASSERT_TRUE(janela) << "a long copy must show its progress";
    std::this_thread::sleep_for(milliseconds(300));
    Captura("progresso_do_disparo_direto");
    bool rotulo = false, barra = false;
    for (const Janela& j : ListarJanelas(progresso)) {
        rotulo = rotulo || j.texto == "Atualizando Olvar.exe";
        barra = barra || j.classe == "msctls_progress32";
    }
    EXPECT_TRUE(rotulo);
    EXPECT_TRUE(barra);

    EXPECT_EQ(zarpar->Esperar(milliseconds(120000)), std::optional<int>(0));
    EXPECT_EQ(Instalacao::EsperarRegistros(inst.Local() / "Olvar.exe").size(), 1u);
    EXPECT_EQ(fs::file_size(inst.Local() / "Olvar.exe"), std::uintmax_t{1} << 30);
    EXPECT_EQ(Hora(inst.Local() / "Olvar.exe"), kOntem);
}

TEST_F(LancamentoRobusto, DuploCliqueDuranteACopiaIniciaUmaVez) {
    inst.EscreverConfigPadrao({"Olvar.exe", "Vendas"}, /*remoto=*/true);
    ModuloGrande("Olvar.exe", std::uintmax_t{1} << 30);
    Abrir();
    const auto botao = Controle("Button", "Vendas");
    ASSERT_TRUE(botao);

    // A double click: its first click starts the copy of a gigabyte, its second lands while
    // the copy runs (or, on a fast disk, right after it).
    ClicarNo(*botao, 2);

    ASSERT_EQ(Instalacao::EsperarRegistros(inst.Local() / "Olvar.exe", 1, milliseconds(60000)).size(),
              1u);
    std::this_thread::sleep_for(milliseconds(2500));
    EXPECT_EQ(Instalacao::Registros(inst.Local() / "Olvar.exe").size(), 1u)
        << "the module was started more than once";
    EXPECT_EQ(TextosVisiveis("Button"), (std::vector<std::string>{"Vendas", "Logoff"}));
    EXPECT_TRUE(zarpar->Rodando());
}

TEST_F(LancamentoRobusto, PastaDoServidorEmCompartilhamento) {
    // Wine reaches \\SERVER\SHARE through a link in the prefix's dosdevices\unc folder.
    const char* prefixo = std::getenv("WINEPREFIX");
    ASSERT_TRUE(prefixo);
    const std::string compartilhamento = "modulos-" + inst.Pasta().filename().string();
    const fs::path link = fs::path(prefixo) / "dosdevices" / "unc" / "zarpar-srv" / compartilhamento;
    fs::create_directories(link.parent_path());
    fs::remove(link);
    fs::create_directory_symlink(fs::absolute(inst.Servidor()), link);
    const std::string pastaServidor = "\\\\zarpar-srv\\" + compartilhamento + "\\";
    inst.EscreverConfig({inst.LocalWindows(), pastaServidor, "FALSE", "FALSE", "Olvar.exe", ""});
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "do servidor");

    EXPECT_EQ(inst.Executar({Argumento("Olvar.exe")}), 0);

    EXPECT_EQ(Instalacao::EsperarRegistros(inst.Local() / "Olvar.exe"),
              std::vector<std::string>{"\"" + inst.LocalWindows() + "Olvar.exe\""});
    EXPECT_EQ(LerArquivo(inst.Local() / "Olvar.exe"), LerArquivo(inst.Servidor() / "Olvar.exe"));
    fs::remove(link);
}

}  // namespace
