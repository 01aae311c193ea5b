// Six launchers started at once for one stale module, with the real Zarpar.exe under Wine:
// one of them copies, the others wait for it, and all start the fresh copy. A launcher that
// waits keeps its window answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>

#include "apoio/Instalacao.h"
#include "apoio/LancadorNaTela.h"

namespace {

using namespace e2e;

TEST(UmaCopiaPorMaquina, SeisDisparosDiretosFazemUmaCopiaSo) {
    Instalacao inst;
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    // Large enough that the copy lasts while the others arrive.
    const fs::path servidor = inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem);
    fs::resize_file(servidor, std::uintmax_t{64} << 20);
    DefinirHora(servidor, kOntem);
    const fs::path local = inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem - 86400);
    const fs::path outra = inst.Pasta() / "outra";
    fs::create_directories(outra);
    EscreverArquivo(outra / "Olvar.exe", "");

    std::vector<std::unique_ptr<Processo>> lancadores;
    for (int i = 0; i < 6; ++i) lancadores.push_back(inst.Iniciar({CaminhoWindows(outra / "Olvar.exe")}));
    // Every temporary copy that shows up in the local folder while they run.
    std::set<std::string> temporarios;
    const auto algumRodando = [&] {
        return std::ranges::any_of(lancadores, [](const auto& p) { return p->Rodando(); });
    };
    for (const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
         algumRodando() && std::chrono::steady_clock::now() < limite;
         std::this_thread::sleep_for(milliseconds(2))) {
        std::error_code erro;
        for (const auto& entrada : fs::directory_iterator(inst.Local(), erro)) {
            const std::string nome = entrada.path().filename().string();
            if (nome.starts_with("Olvar.exe.~") && nome.ends_with(".tmp")) temporarios.insert(nome);
        }
    }
    for (auto& lancador : lancadores) EXPECT_EQ(lancador->Esperar(milliseconds(1000)), std::optional<int>(0));

    EXPECT_EQ(temporarios.size(), 1u) << "copies made";
    const std::string linha = "\"" + inst.LocalWindows() + "Olvar.exe\"";
    EXPECT_EQ(Instalacao::EsperarRegistros(local, 6), std::vector<std::string>(6, linha));
    EXPECT_EQ(fs::file_size(local), fs::file_size(servidor));
    EXPECT_EQ(Hora(local), kOntem);
    std::vector<std::string> sobras;
    for (const auto& entrada : fs::directory_iterator(inst.Local()))
        sobras.push_back(entrada.path().filename().string());
    std::ranges::sort(sobras);
    EXPECT_EQ(sobras, (std::vector<std::string>{"Olvar.exe", "Olvar.exe.linha.txt"}));

    std::error_code erro;
    fs::remove_all(inst.Servidor(), erro);
    fs::remove_all(inst.Local(), erro);
}

using EsperaNaJanela = LancadorNaTela;

// The holder records nothing for as long as its server takes to open the file; the waiting
// launcher's window must answer all the while, not only when a figure changes.
TEST_F(EsperaNaJanela, QuemEsperaUmDonoCaladoContinuaRespondendo) {
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    const fs::path servidor = inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem);
    const fs::path local = inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem - 86400);
    const fs::path aviso = inst.Pasta() / "dono.txt";
    Processo dono(ComWine(BinWindows() / "Inspetor.exe",
                          {"travar", CaminhoWindows(inst.Local() / "Olvar.exe.~trava")}),
                  inst.Pasta(), {}, aviso);
    for (int i = 0; i < 300 && !(fs::exists(aviso) && LerArquivo(aviso).find("travado") != std::string::npos);
         ++i)
        std::this_thread::sleep_for(milliseconds(100));
    ASSERT_TRUE(fs::exists(inst.Local() / "Olvar.exe.~trava"));
    const Janela janela = Abrir();

    PressionarNaJanela(janela, "F1");
    for (int i = 0; i < 100 && !Controle("Button", "Acessando"); ++i)
        std::this_thread::sleep_for(milliseconds(50));
    ASSERT_TRUE(Controle("Button", "Acessando")) << "the launch has begun and waits";

    EXPECT_TRUE(SempreResponde(janela, milliseconds(4000)));
    EXPECT_TRUE(zarpar->Rodando()) << "still waiting for the holder";
    dono.Matar();

    EXPECT_EQ(Instalacao::EsperarRegistros(local),
              std::vector<std::string>{"\"" + inst.LocalWindows() + "Olvar.exe\""});
    EXPECT_EQ(zarpar->Esperar(milliseconds(15000)), std::optional<int>(0));
    EXPECT_EQ(LerArquivo(local), LerArquivo(servidor));
}

// Two launches of the same user at once, in a folder of the user's own named through a variable:
// each opens and holds every level while the other does too (others may read and write in a
// held folder), so both start the fresh copy.
TEST(UmaCopiaPorMaquina, DoisDisparosDoMesmoUsuarioNaPastaPropria) {
    Instalacao inst;
    inst.ambiente["ZARPAR_E2E_BASE"] = CaminhoWindows(inst.Pasta());
    inst.EscreverConfig({"%ZARPAR_E2E_BASE%\\Tessel\\Modulos\\", inst.ServidorWindows(), "FALSE", "FALSE",
                         "Olvar.exe", ""});
    const fs::path servidor = inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem);
    fs::resize_file(servidor, std::uintmax_t{32} << 20);
    DefinirHora(servidor, kOntem);
    const fs::path outra = inst.Pasta() / "outra";
    fs::create_directories(outra);
    EscreverArquivo(outra / "Olvar.exe", "");

    const auto primeiro = inst.Iniciar({CaminhoWindows(outra / "Olvar.exe")});
    const auto segundo = inst.Iniciar({CaminhoWindows(outra / "Olvar.exe")});
    EXPECT_EQ(primeiro->Esperar(milliseconds(60000)), std::optional<int>(0)) << inst.Saida();
    EXPECT_EQ(segundo->Esperar(milliseconds(60000)), std::optional<int>(0)) << inst.Saida();

    const fs::path local = inst.Pasta() / "Tessel" / "Modulos" / "Olvar.exe";
    const std::string linha = "\"" + CaminhoWindows(local) + "\"";
    EXPECT_EQ(Instalacao::EsperarRegistros(local, 2), std::vector<std::string>(2, linha)) << inst.Saida();
    EXPECT_EQ(fs::file_size(local), fs::file_size(servidor));
    std::error_code erro;
    fs::remove_all(inst.Servidor(), erro);
    fs::remove_all(inst.Pasta() / "Tessel", erro);
}

}  // namespace
