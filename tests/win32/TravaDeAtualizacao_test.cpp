// The update lock on the real file system: two launchers updating one module at once, a
// holder that stalls, a lock file left behind by a power cut, a folder or another file's
// name in the lock's place.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PastaDeTeste.h"
#include "atualizacao/AtualizaModulo.h"

namespace {

using namespace std::chrono_literals;
using plataforma::AndamentoDaCopia;
using plataforma::TentativaDeTrava;
using plataforma::win32::DonoArquivo;
using plataforma::win32::SistemaWin32;
using Relogio = std::chrono::steady_clock;
using Situacao = TentativaDeTrava::Situacao;

// The real backend, counting the copies it was asked for.
// Counts copies. The copy runs on the calling thread, as without a server deadline, so that
// a progress handler that holds still holds the copy still with it: these tests are about the
// lock between launchers, not about a server that stops answering.
class SistemaContado : public SistemaWin32 {
public:
    plataforma::ResultadoCopia CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                             bool sobrescrever,
                                             const plataforma::ProgressoCopia& progresso,
                                             const plataforma::PacienciaDaCopia&,
                                             const plataforma::AceitarAssinatura& aceitar) override {
        ++copias;
        return SistemaWin32::CopiarArquivo(origem, destino, sobrescrever, progresso, {}, aceitar);
    }
    std::atomic<int> copias = 0;
};

class TravaDeAtualizacao : public PastaDeTeste {
protected:
    void SetUp() override {
        PastaDeTeste::SetUp();
        local_ = pasta_ + L"local\\";
        servidor_ = pasta_ + L"servidor\\";
        ASSERT_TRUE(CreateDirectoryW(local_.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(servidor_.c_str(), nullptr));
        Escrever(servidor_ + L"Olvar.exe", std::string(4 << 20, 'n'));
        trava_ = local_ + L"Olvar.exe.~trava";
    }

    bool Existe(const std::wstring& caminho) const {
        return GetFileAttributesW(caminho.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // Updates Olvar.exe; the progress heard goes to visto.
    ResultadoDoModulo Atualizar(SistemaWin32& sistema, std::vector<AndamentoDaCopia>& visto,
                                const PrazosDaTrava& prazos = {}) {
        return AtualizarModulo(sistema, sistema, sistema, {.pastaLocal = local_,
                                                           .pastaServidor = servidor_,
                                                           .programa = L"Olvar.exe",
                                                           .progresso = [&](const std::wstring&, std::uint64_t copiados,
                                                                            std::uint64_t total) {
                                                               visto.push_back({copiados, total});
                                                           },
                                                           .prazos = prazos});
    }

    std::wstring local_, servidor_, trava_;
};

TEST_F(TravaDeAtualizacao, QuemChegaDepoisEsperaPeloOutroENaoCopiaNada) {
    // A's copy holds still at its first record until B has shown it.
    std::promise<void> aCopia, bViu;
    SistemaContado a, b;
    std::vector<AndamentoDaCopia> vistoA, vistoB;
    std::future<ResultadoDoModulo> resultadoA = std::async(std::launch::async, [&] {
        return AtualizarModulo(a, a, a, {.pastaLocal = local_,
                                         .pastaServidor = servidor_,
                                         .programa = L"Olvar.exe",
                                         .progresso = [&, primeiro = true](const std::wstring&, std::uint64_t,
                                                                           std::uint64_t) mutable {
                                             if (!std::exchange(primeiro, false)) return;
                                             aCopia.set_value();
                                             bViu.get_future().wait_for(20s);
                                         }});
    });
    ASSERT_EQ(aCopia.get_future().wait_for(20s), std::future_status::ready);
    EXPECT_TRUE(Existe(trava_));
    const ResultadoDoModulo resultadoB =
        AtualizarModulo(b, b, b, {.pastaLocal = local_,
                                  .pastaServidor = servidor_,
                                  .programa = L"Olvar.exe",
                                  .progresso = [&](const std::wstring&, std::uint64_t copiados, std::uint64_t total) {
                                      if (vistoB.empty()) bViu.set_value();
                                      vistoB.push_back({copiados, total});
                                  }});

    EXPECT_EQ(resultadoA.get().estado, EstadoDoModulo::Atualizado);
    // Refreshed by A: B waited for it and copied nothing.
    EXPECT_EQ(resultadoB.estado, EstadoDoModulo::Atualizado);
    ASSERT_EQ(resultadoB.copias.size(), 1u);
    EXPECT_TRUE(resultadoB.copias[0].esperou);
    EXPECT_EQ(resultadoB.copias[0].bytes, 0u);
    EXPECT_EQ(a.copias, 1);
    EXPECT_EQ(b.copias, 0);
    ASSERT_FALSE(vistoB.empty());
    EXPECT_EQ(vistoB.front(), (AndamentoDaCopia{0, 4 << 20})) << "A's first record, shown by B";
    EXPECT_EQ(Ler(local_ + L"Olvar.exe"), Ler(servidor_ + L"Olvar.exe"));
    EXPECT_FALSE(Existe(trava_));
    EXPECT_TRUE(SemTemporarios());
}

TEST_F(TravaDeAtualizacao, QuemParaDeAndarEDeixadoParaTras) {
    TentativaDeTrava outro = sistema_.TentarTravar(trava_);
    ASSERT_EQ(outro.situacao, Situacao::Obtida);
    outro.trava->Anotar({5, 4 << 20});
    std::vector<AndamentoDaCopia> visto;

    const auto inicio = Relogio::now();
    const ResultadoDoModulo resultado = Atualizar(sistema_, visto, {.parada = 300ms, .limite = 60s});
    const auto esperou = Relogio::now() - inicio;

    EXPECT_EQ(resultado.estado, EstadoDoModulo::Atualizado);
    EXPECT_GE(esperou, 300ms);
    EXPECT_LT(esperou, 10s);
    ASSERT_FALSE(visto.empty());
    EXPECT_EQ(visto.front(), (AndamentoDaCopia{5, 4 << 20}));
    EXPECT_TRUE(Existe(trava_)) << "the stalled holder still has it";
    outro.trava.reset();
    EXPECT_FALSE(Existe(trava_));
}

// A waiter's watch of the lock's folder: the holder letting go wakes it, whether that happens
// during the wait or between the watch's start and the wait; with nothing changed, the wait
// lasts its whole time, and so does one in a folder that cannot be watched.
TEST_F(TravaDeAtualizacao, AVigiaAcordaQuandoODonoLarga) {
    const auto aguardar = [](plataforma::VigiaDeTrava& vigia, std::chrono::milliseconds duracao) {
        const auto inicio = Relogio::now();
        vigia.Aguardar(duracao);
        return Relogio::now() - inicio;
    };
    TentativaDeTrava dono = sistema_.TentarTravar(trava_);
    ASSERT_EQ(dono.situacao, Situacao::Obtida);
    const auto vigia = sistema_.VigiarTrava(trava_);
    ASSERT_NE(vigia, nullptr);
    EXPECT_GE(aguardar(*vigia, 200ms), 190ms) << "nothing changed";

    std::thread larga([&] {
        std::this_thread::sleep_for(300ms);
        dono.trava.reset();
    });
    const auto esperou = aguardar(*vigia, 20s);
    larga.join();
    EXPECT_GE(esperou, 250ms);
    EXPECT_LT(esperou, 5s) << "woken by the release, not by the timeout";

    // Taken and let go before the wait begins: the wait returns at once.
    sistema_.TentarTravar(trava_).trava.reset();
    EXPECT_LT(aguardar(*vigia, 20s), 5s);

    const auto semPasta = sistema_.VigiarTrava(pasta_ + L"nenhuma\\Olvar.exe.~trava");
    ASSERT_NE(semPasta, nullptr);
    EXPECT_GE(aguardar(*semPasta, 200ms), 190ms);
}

// The record is read as the holder wrote it, possible or not; a record that no copy of this
// module could write gives its holder up at once, not after a long silence.
TEST_F(TravaDeAtualizacao, RegistroImpossivelNaoPrendeNinguem) {
    TentativaDeTrava outro = sistema_.TentarTravar(trava_);
    ASSERT_EQ(outro.situacao, Situacao::Obtida);
    outro.trava->Anotar({9, 8});
    EXPECT_EQ(sistema_.TentarTravar(trava_).andamento, (AndamentoDaCopia{9, 8}));
    std::vector<AndamentoDaCopia> visto;

    const auto inicio = Relogio::now();
    EXPECT_EQ(Atualizar(sistema_, visto, {.parada = 60s}).estado, EstadoDoModulo::Atualizado);

    EXPECT_LT(Relogio::now() - inicio, 10s);
    EXPECT_EQ(std::count(visto.begin(), visto.end(), AndamentoDaCopia{9, 8}), 0);
    EXPECT_EQ(Ler(local_ + L"Olvar.exe"), Ler(servidor_ + L"Olvar.exe"));
}

TEST_F(TravaDeAtualizacao, ArquivoDeTravaDeixadoPorUmaQuedaDeEnergiaETomadoERemovido) {
    const AndamentoDaCopia antigo{7, 9};
    Escrever(trava_, std::string(reinterpret_cast<const char*>(&antigo), sizeof antigo));

    TentativaDeTrava tomada = sistema_.TentarTravar(trava_);
    ASSERT_EQ(tomada.situacao, Situacao::Obtida);
    const TentativaDeTrava outra = sistema_.TentarTravar(trava_);
    EXPECT_EQ(outra.situacao, Situacao::Ocupada);
    EXPECT_EQ(outra.andamento, AndamentoDaCopia{}) << "the dead holder's record is not shown as progress";
    tomada.trava.reset();
    EXPECT_FALSE(Existe(trava_));

    Escrever(trava_, "resto");
    std::vector<AndamentoDaCopia> visto;
    EXPECT_EQ(Atualizar(sistema_, visto).estado, EstadoDoModulo::Atualizado);
    EXPECT_FALSE(Existe(trava_));
}

TEST_F(TravaDeAtualizacao, UmaPastaNoLugarDaTravaCopiaSemEsperar) {
    ASSERT_TRUE(CreateDirectoryW(trava_.c_str(), nullptr));
    EXPECT_EQ(sistema_.TentarTravar(trava_).situacao, Situacao::Inutilizavel);
    std::vector<AndamentoDaCopia> visto;

    const auto inicio = Relogio::now();
    EXPECT_EQ(Atualizar(sistema_, visto).estado, EstadoDoModulo::Atualizado);
    EXPECT_LT(Relogio::now() - inicio, 5s);
    EXPECT_EQ(Ler(local_ + L"Olvar.exe"), Ler(servidor_ + L"Olvar.exe"));
}

// Someone who may write to the local folder puts a second name of another file (a hard link)
// where the lock goes: the lock is not used, and that file is neither truncated nor removed.
// Wine 8 makes hard links but no symbolic links (CreateSymbolicLinkW reports success and makes
// nothing): a symbolic link in the lock's place is shown natively, in
// tests/unit/trava_atualizacao_test.cpp.
TEST_F(TravaDeAtualizacao, OutroNomeDeUmArquivoNoLugarDaTravaNaoETocado) {
    const std::wstring alheio = pasta_ + L"alheio.txt";
    Escrever(alheio, "dados de outro");
    ASSERT_TRUE(CreateHardLinkW(trava_.c_str(), alheio.c_str(), nullptr));

    EXPECT_EQ(sistema_.TentarTravar(trava_).situacao, Situacao::Inutilizavel);
    std::vector<AndamentoDaCopia> visto;
    const auto inicio = Relogio::now();
    EXPECT_EQ(Atualizar(sistema_, visto).estado, EstadoDoModulo::Atualizado);
    EXPECT_LT(Relogio::now() - inicio, 5s);

    EXPECT_EQ(Ler(alheio), "dados de outro");
    EXPECT_EQ(Ler(trava_), "dados de outro") << "the planted name stays";
    EXPECT_EQ(Ler(local_ + L"Olvar.exe"), Ler(servidor_ + L"Olvar.exe"));
}

// A waiter may be reading the record just as the holder lets go: on Windows the file then
// stays, marked for deletion, until the reader closes it, and nothing can open it meanwhile;
// Wine opens it. Either way nobody is told it is held, and nobody waits.
TEST_F(TravaDeAtualizacao, TravaSoltaEnquantoAlguemLeNaoPrendeNinguem) {
    TentativaDeTrava outro = sistema_.TentarTravar(trava_);
    ASSERT_EQ(outro.situacao, Situacao::Obtida);
    DonoArquivo leitor(CreateFileW(trava_.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(leitor);
    outro.trava.reset();

    const auto inicio = Relogio::now();
    TentativaDeTrava enquantoLe = sistema_.TentarTravar(trava_);
    EXPECT_LT(Relogio::now() - inicio, 2s);
    EXPECT_NE(enquantoLe.situacao, Situacao::Ocupada);
    enquantoLe.trava.reset();
    leitor.Fechar();
    EXPECT_EQ(sistema_.TentarTravar(trava_).situacao, Situacao::Obtida);
    EXPECT_FALSE(Existe(trava_));
}

}  // namespace
