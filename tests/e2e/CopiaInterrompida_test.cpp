// The real Zarpar.exe killed in the middle of a large update (a session ended, a user who
// lost patience with Task Manager): the old program must stay whole in place, and the next
// launch must bring the new one, start it and leave no temporary file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#include "apoio/Instalacao.h"
#include "apoio/Tela.h"

namespace {

using namespace e2e;

// Yesterday 10:00:00 UTC: whole and even seconds, so DOS time precision changes nothing.
constexpr std::uintmax_t kTamanho = 256u << 20;

// Pads a module program with bytes up to the size that makes its copy last a while.
void Aumentar(const fs::path& programa) {
    std::ofstream arquivo(programa, std::ios::binary | std::ios::app);
    const std::string megabyte(1 << 20, 'z');
    while (fs::file_size(programa) < kTamanho) arquivo.write(megabyte.data(), megabyte.size()).flush();
}

std::vector<fs::path> Temporarios(const fs::path& pasta) {
    std::vector<fs::path> achados;
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.path().extension() == ".tmp") achados.push_back(e.path());
    return achados;
}

// Size of the copy's temporary file as it grows; 0 while there is none.
std::uintmax_t TamanhoDoTemporario(const fs::path& pasta) {
    for (const auto& caminho : Temporarios(pasta)) {
        std::error_code erro;
        const auto tamanho = fs::file_size(caminho, erro);
        if (!erro) return tamanho;
    }
    return 0;
}

TEST(CopiaInterrompida, LancadorMortoNoMeioNuncaDeixaProgramaPelaMetade) {
    Instalacao inst;
    const fs::path local = inst.Local() / "Olvar.exe";
    const fs::path servidor = inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "copia do servidor");
    Aumentar(servidor);
    DefinirHora(servidor, kOntem + 3600);
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    const std::string argumento = CaminhoWindows(servidor);

    // The copy lasts a fraction of a second: should one run slip through to the end, put the
    // old copy back and try again.
    bool interrompida = false;
    std::string antigo;
    for (int tentativa = 0; tentativa < 3 && !interrompida; ++tentativa) {
        fs::remove(local.string() + ".linha.txt");
        inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem, "copia local");
        antigo = LerArquivo(local);
        auto processo = inst.Iniciar({argumento});
        while (processo->Rodando()) {
            const auto tamanho = TamanhoDoTemporario(inst.Local());
            if (tamanho >= (8u << 20) && tamanho < kTamanho / 2) {
                processo->Matar();
                interrompida = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    ASSERT_TRUE(interrompida) << "the copy was never caught half-way\n" << inst.Saida();

    EXPECT_TRUE(LerArquivo(local) == antigo) << "the local program is not the old one, whole";
    EXPECT_EQ(Instalacao::Registros(local), std::vector<std::string>{}) << "nothing may start";

    ASSERT_EQ(inst.Executar({argumento}, milliseconds(60000)), 0) << inst.Saida();
    EXPECT_EQ(Instalacao::EsperarRegistros(local),
              std::vector<std::string>{"\"" + inst.LocalWindows() + "Olvar.exe\""});
    EXPECT_EQ(fs::file_size(local), fs::file_size(servidor));
    EXPECT_TRUE(LerArquivo(local) == LerArquivo(servidor)) << "the new program is not whole";
    EXPECT_EQ(Hora(local), kOntem + 3600);
    EXPECT_EQ(Temporarios(inst.Local()), std::vector<fs::path>{});
}

// A new version published the way the README tells (copied in under another name, the live
// copy renamed aside, the new one renamed into place) while a workstation makes its first copy
// of the module: the copy notices, fetches the new version at once and starts it. Nothing tells
// the user that the local folder is invalid.
TEST(CopiaInterrompida, VersaoPublicadaDuranteAPrimeiraCopiaEBuscadaDeNovo) {
    Instalacao inst;
    const fs::path local = inst.Local() / "Olvar.exe";
    const fs::path servidor = inst.Servidor() / "Olvar.exe";
    const fs::path anterior = inst.Servidor() / "Olvar.exe.anterior";
    inst.EscreverConfigPadrao({"Olvar.exe", ""});

    // Should the copy slip through before the publication, start again without a local copy.
    bool publicada = false;
    std::vector<std::string> caixas;
    std::optional<int> saida;
    for (int tentativa = 0; tentativa < 3 && !publicada; ++tentativa) {
        fs::remove(local);
        fs::remove(local.string() + ".linha.txt");
        fs::remove(anterior);
        inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "versao antiga");
        Aumentar(servidor);
        const fs::path nova = inst.CriarModulo(inst.Servidor(), "Olvar.exe.novo", kOntem + 3600, "versao nova");
        auto processo = inst.Iniciar({CaminhoWindows(servidor)});
        while (processo->Rodando()) {
            const auto tamanho = TamanhoDoTemporario(inst.Local());
            if (tamanho >= (8u << 20) && tamanho < kTamanho / 2) {
                fs::rename(servidor, anterior);
                fs::rename(nova, servidor);
                publicada = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Whatever box appears is answered, so that the launch can end.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (processo->Rodando() && std::chrono::steady_clock::now() < limite) {
            if (const auto caixa = EsperarCaixaDeMensagem("Zarpar", milliseconds(300))) {
                caixas.push_back(caixa->Texto());
                ResponderCaixa(*caixa);
            }
        }
        saida = processo->Esperar(milliseconds(5000));
    }
    ASSERT_TRUE(publicada) << "the copy was never caught half-way\n" << inst.Saida();

    EXPECT_EQ(caixas, std::vector<std::string>{}) << "no message: the folder is fine";
    EXPECT_EQ(saida, std::optional<int>(0)) << inst.Saida();
    EXPECT_TRUE(LerArquivo(local) == LerArquivo(servidor)) << "the new version was not fetched";
    EXPECT_EQ(Hora(local), kOntem + 3600);
    EXPECT_EQ(Instalacao::EsperarRegistros(local),
              std::vector<std::string>{"\"" + inst.LocalWindows() + "Olvar.exe\""});
    EXPECT_EQ(Temporarios(inst.Local()), std::vector<fs::path>{});
}

}  // namespace
