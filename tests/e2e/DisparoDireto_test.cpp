// Direct-launch mode with the real Zarpar.exe under Wine: "Zarpar.exe <existing file>"
// brings the module of that name up to date from the server folder, starts the local copy
// and ends with exit code 0, whatever happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "apoio/Instalacao.h"
#include "apoio/Tela.h"

namespace {

using namespace e2e;

const char kFaltaNoServidor[] = "Arquivo não encontrado no servidor. Entre em contato com o suporte!";
const char kSemConfig[] = "Arquivo de configuração não encontrado.";

// Yesterday 10:00:00 UTC: whole and even seconds, so DOS time precision changes nothing.
const std::time_t kOntem = (std::time(nullptr) / 86400 - 1) * 86400 + 10 * 3600;
const std::time_t kUmaHora = 3600;

class DisparoDireto : public ::testing::Test {
protected:
    Instalacao inst;

    // A file called Olvar.exe in some other folder: only its name may count.
    std::string Argumento() {
        auto pasta = inst.Pasta() / "outra pasta";
        fs::create_directories(pasta);
        EscreverArquivo(pasta / "Olvar.exe", "nao e o modulo");
        return CaminhoWindows(pasta / "Olvar.exe");
    }
    fs::path Local() const { return inst.Local() / "Olvar.exe"; }
    fs::path Servidor() const { return inst.Servidor() / "Olvar.exe"; }
    std::string LinhaEsperada() const { return "\"" + inst.LocalWindows() + "Olvar.exe\""; }

    // Runs with the argument, answering the message box that must appear with `texto`.
    void ExecutarRespondendo(const std::string& texto) {
        auto processo = inst.Iniciar({Argumento()});
        auto caixa = EsperarCaixaDeMensagem("Zarpar");
        ASSERT_TRUE(caixa) << "no message box titled Zarpar appeared\n" << inst.Saida();
        Captura(::testing::UnitTest::GetInstance()->current_test_info()->name());
        EXPECT_EQ(caixa->Texto(), texto);
        EXPECT_EQ(caixa->Botoes(), std::vector<std::string>{"OK"});
        EXPECT_TRUE(ResponderCaixa(*caixa)) << "the message box did not close on Return";
        EXPECT_EQ(processo->Esperar(milliseconds(30000)), std::optional<int>(0)) << inst.Saida();
    }

    // Zarpar.exe has ended: a module it started is either still a process or has recorded.
    void ExigirQueNadaFoiIniciado() {
        EXPECT_EQ(Instalacao::Registros(Local()), std::vector<std::string>{});
        EXPECT_EQ(Instalacao::Registros(Servidor()), std::vector<std::string>{});
        auto processos = Processos();
        EXPECT_EQ(std::count(processos.begin(), processos.end(), "Olvar.exe"), 0);
    }

    std::vector<std::string> ArquivosLocais() const {
        std::vector<std::string> nomes;
        for (const auto& e : fs::directory_iterator(inst.Local()))
            nomes.push_back(e.path().filename().string());
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }
};

struct CasoDeCopia {
    const char* nome;
    std::optional<std::time_t> local;  // nullopt: no local copy yet
    std::time_t servidor;
};

class DisparoDiretoCopia : public DisparoDireto,
                           public ::testing::WithParamInterface<CasoDeCopia> {};

TEST_P(DisparoDiretoCopia, TrazACopiaDoServidorEIniciaALocal) {
    const CasoDeCopia& caso = GetParam();
    if (caso.local) inst.CriarModulo(inst.Local(), "Olvar.exe", *caso.local, "copia local");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", caso.servidor, "copia do servidor");
    inst.EscreverConfigPadrao({"Olvar.exe", ""});

    ASSERT_EQ(inst.Executar({Argumento()}), 0) << inst.Saida();

    EXPECT_EQ(Instalacao::EsperarRegistros(Local()), std::vector<std::string>{LinhaEsperada()});
    EXPECT_EQ(LerArquivo(Local()), LerArquivo(Servidor()));
    EXPECT_EQ(Hora(Local()), caso.servidor);
    EXPECT_EQ(Instalacao::Registros(Servidor()), std::vector<std::string>{});
    // No temporary copy left behind.
    EXPECT_EQ(ArquivosLocais(), (std::vector<std::string>{"Olvar.exe", "Olvar.exe.linha.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Datas, DisparoDiretoCopia,
    ::testing::Values(
        CasoDeCopia{.nome = "ServidorMaisNovo", .local = kOntem, .servidor = kOntem + kUmaHora},
        CasoDeCopia{.nome = "LocalMaisNovo", .local = kOntem + kUmaHora, .servidor = kOntem},
        CasoDeCopia{.nome = "SemCopiaLocal", .local = std::nullopt, .servidor = kOntem}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(DisparoDireto, DatasIguaisNaoCopiamEIniciamALocal) {
    // The same size too: a different size alone is reason to copy.
    inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem, "copia do posto");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "copia servidor");
    const std::string antes = LerArquivo(Local());
    inst.EscreverConfigPadrao({"Olvar.exe", ""});

    ASSERT_EQ(inst.Executar({Argumento()}), 0) << inst.Saida();

    EXPECT_EQ(Instalacao::EsperarRegistros(Local()), std::vector<std::string>{LinhaEsperada()});
    EXPECT_EQ(LerArquivo(Local()), antes);
    EXPECT_EQ(Hora(Local()), kOntem);
}

TEST_F(DisparoDireto, ServidorSemOProgramaAvisaENaoIniciaNada) {
    for (bool comCopiaLocal : {true, false}) {
        SCOPED_TRACE(comCopiaLocal ? "with a local copy" : "without a local copy");
        fs::remove(Local());
        if (comCopiaLocal) inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem, "copia local");
        inst.EscreverConfigPadrao({"Olvar.exe", ""});

        ExecutarRespondendo(kFaltaNoServidor);

        ExigirQueNadaFoiIniciado();
        EXPECT_EQ(fs::exists(Local()), comCopiaLocal);
    }
}

TEST_F(DisparoDireto, SemConfigAvisaENaoIniciaNada) {
    inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem, "copia local");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem + kUmaHora, "copia do servidor");
    const std::string antes = LerArquivo(Local());

    ExecutarRespondendo(kSemConfig);

    ExigirQueNadaFoiIniciado();
    EXPECT_EQ(LerArquivo(Local()), antes);
}

// A folder of the user's own from %LOCALAPPDATA%: made on the first launch with a list that lets
// nobody else in (Wine turns that into a Unix mode without rights for others), and the module
// started from it.
TEST_F(DisparoDireto, PastaLocalDeVariavelECriadaParaOUsuario) {
    // The prefix's user profile, as Wine keeps it on disk.
    fs::path perfil;
    for (const auto& e : fs::directory_iterator(fs::path(std::getenv("WINEPREFIX")) / "drive_c" / "users"))
        if (e.path().filename() != "Public" && fs::is_directory(e.path() / "AppData" / "Local"))
            perfil = e.path() / "AppData" / "Local";
    ASSERT_FALSE(perfil.empty()) << "no user profile in the prefix";
    const std::string nome = "TesselE2E-" + std::to_string(std::time(nullptr)) + "-" +
                             std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    const fs::path propria = perfil / nome;
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "copia do servidor");
    inst.EscreverConfig({"%LOCALAPPDATA%\\" + nome + "\\Modulos\\", inst.ServidorWindows(), "FALSE",
                         "FALSE", "Olvar.exe", ""});

    ASSERT_EQ(inst.Executar({Argumento()}), 0) << inst.Saida();

    const fs::path modulo = propria / "Modulos" / "Olvar.exe";
    const auto registros = Instalacao::EsperarRegistros(modulo);
    ASSERT_EQ(registros.size(), 1u) << inst.Saida();
    EXPECT_TRUE(registros[0].starts_with("\"C:\\")) << registros[0];
    EXPECT_TRUE(registros[0].ends_with("\\" + nome + "\\Modulos\\Olvar.exe\"")) << registros[0];
    EXPECT_EQ(LerArquivo(modulo), LerArquivo(Servidor()));
    for (const fs::path& pasta : {propria, propria / "Modulos"}) {
        EXPECT_EQ(fs::status(pasta).permissions() & fs::perms::others_all, fs::perms::none) << pasta;
    }
    EXPECT_FALSE(fs::exists(inst.Pasta() / "%LOCALAPPDATA%")) << "nothing named after the variable";
    fs::remove_all(propria);
}

// A line with a variable that leads to no full path (as %HOMEPATH% does) is not used, even where
// the current drive holds such a folder: "Local Invalido", and nothing is copied or started.
TEST_F(DisparoDireto, LinhaComVariavelSemUnidadeNaoEUsada) {
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "copia do servidor");
    // The installation's own path without its drive: Zarpar.exe runs with Z: current.
    inst.ambiente["ZARPAR_E2E_SEM_UNIDADE"] = CaminhoWindows(inst.Pasta()).substr(2);
    inst.EscreverConfig({"%ZARPAR_E2E_SEM_UNIDADE%\\local\\", inst.ServidorWindows(), "FALSE", "FALSE",
                         "Olvar.exe", ""});

    ExecutarRespondendo("Local Invalido");

    ExigirQueNadaFoiIniciado();
    EXPECT_EQ(ArquivosLocais(), std::vector<std::string>{});
}

}  // namespace
