// The real Zarpar.exe killed in the middle of a large update (a session ended, a user who
// lost patience with Task Manager): the old program must stay whole in place, and the next
// launch must bring the new one, start it and leave no temporary file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#include "apoio/Instalacao.h"

namespace {

using namespace e2e;

// Yesterday 10:00:00 UTC: whole and even seconds, so DOS time precision changes nothing.
constexpr std::uintmax_t kTamanho = 256u << 20;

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
    {
        std::ofstream arquivo(servidor, std::ios::binary | std::ios::app);
        const std::string megabyte(1 << 20, 'z');
        while (fs::file_size(servidor) < kTamanho) arquivo.write(megabyte.data(), megabyte.size()).flush();
    }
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

}  // namespace
