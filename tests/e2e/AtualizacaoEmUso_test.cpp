// An update that arrives while someone works in the module, with the real Zarpar.exe: the
// running program is set aside, the next user starts the new version, the first keeps
// working undisturbed, and once that one has closed the module a later launch removes the
// old file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "apoio/Instalacao.h"
#include "apoio/Tela.h"

namespace {

using namespace e2e;

// Names in the local folder set aside from Olvar.exe.
std::vector<std::string> Afastados(const fs::path& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta)) {
        const std::string nome = e.path().filename().string();
        if (nome.starts_with("Olvar.exe.~") && nome.ends_with(".old")) nomes.push_back(nome);
    }
    return nomes;
}

long ModulosRodando() {
    const auto processos = Processos();
    return std::count(processos.begin(), processos.end(), "Olvar.exe");
}

TEST(AtualizacaoEmUso, VersaoNovaEntraEnquantoAAntigaRodaEOArquivoAntigoSaiDepois) {
    Instalacao inst;
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    const fs::path local = inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem, "v1");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "v1");
    fs::create_directories(inst.Pasta() / "outra");
    EscreverArquivo(inst.Pasta() / "outra" / "Olvar.exe", "");
    const std::string argumento = CaminhoWindows(inst.Pasta() / "outra" / "Olvar.exe");

    // The first user's module stays open for a while.
    inst.ambiente["ZARPAR_MODULO_SEM_JANELA"] = std::nullopt;
    inst.ambiente["ZARPAR_MODULO_ESPERA_MS"] = "8000";
    ASSERT_EQ(inst.Executar({argumento}), 0) << inst.Saida();
    ASSERT_EQ(Instalacao::EsperarRegistros(local).size(), 1u);
    const std::string antigo = LerArquivo(local);

    // A new version is published, and the next user starts the module.
    const fs::path servidor = inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem + 3600, "v2");
    inst.ambiente["ZARPAR_MODULO_SEM_JANELA"] = "1";
    inst.ambiente["ZARPAR_MODULO_ESPERA_MS"] = std::nullopt;
    ASSERT_EQ(inst.Executar({argumento}), 0) << inst.Saida();
    EXPECT_EQ(Instalacao::EsperarRegistros(local, 2).size(), 2u);
    EXPECT_EQ(LerArquivo(local), LerArquivo(servidor)) << "the new version was not put in place";
    EXPECT_EQ(Hora(local), kOntem + 3600);
    const std::vector<std::string> afastados = Afastados(inst.Local());
    ASSERT_EQ(afastados.size(), 1u);
    EXPECT_TRUE(LerArquivo(inst.Local() / afastados[0]) == antigo);
    EXPECT_GE(ModulosRodando(), 1) << "the first user's module was disturbed";

    // Once the first user has closed it, the next launch (nothing to copy) removes it.
    const auto prazo = std::chrono::steady_clock::now() + milliseconds(20000);
    while (ModulosRodando() > 0 && std::chrono::steady_clock::now() < prazo)
        std::this_thread::sleep_for(milliseconds(250));
    ASSERT_EQ(ModulosRodando(), 0);
    EXPECT_EQ(Afastados(inst.Local()), afastados) << "nothing removes it without a launch";
    ASSERT_EQ(inst.Executar({argumento}), 0) << inst.Saida();
    EXPECT_EQ(Instalacao::EsperarRegistros(local, 3).size(), 3u);
    EXPECT_EQ(Afastados(inst.Local()), std::vector<std::string>{});
    EXPECT_EQ(LerArquivo(local), LerArquivo(servidor));
}

}  // namespace
