// What a real launch reports to the Windows event log, read from Wine's trace of ReportEventW:
// a refreshed module once, with its module, sizes and times; a routine launch nothing; a copy
// that fails its cause; a start that fails its program, but never what was passed to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "apoio/EventosRelatados.h"
#include "apoio/Instalacao.h"
#include "apoio/LancadorNaTela.h"
#include "apoio/Tela.h"

namespace {

using namespace e2e;

constexpr std::time_t kUmaHora = 3600;
constexpr std::uint32_t kModuloAtualizado = 0x400003E8;  // information, 1000
constexpr std::uint32_t kFalhaNaCopia = 0x800007D0;      // warning, 2000

std::string Iso(std::time_t quando) {
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&quando));
    return texto;
}

class EventosDoLancamento : public ::testing::Test {
protected:
    Instalacao inst;

    void SetUp() override {
        inst.ambiente["WINEDEBUG"] = kDepuracaoDosEventos;
        inst.EscreverConfigPadrao({"Olvar.exe", ""});
    }

    fs::path Local() const { return inst.Local() / "Olvar.exe"; }

    // A direct launch of Olvar.exe; its events once Zarpar.exe has ended.
    std::vector<EventoRelatado> Lancar() {
        const fs::path argumento = inst.Pasta() / "Olvar.exe";
        EscreverArquivo(argumento, "so o nome conta");
        EXPECT_EQ(inst.Executar({CaminhoWindows(argumento)}), 0) << inst.Saida();
        return EventosRelatados(inst.Saida());
    }
};

TEST_F(EventosDoLancamento, ModuloDesatualizadoRelataUmaAtualizacao) {
    inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem, "copia local");
    const fs::path servidor = inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem + kUmaHora, "copia do servidor, maior");
    const std::string tamanhoAntes = std::to_string(fs::file_size(Local()));
    const std::string tamanhoNovo = std::to_string(fs::file_size(servidor));

    const std::vector<EventoRelatado> eventos = Lancar();

    EXPECT_EQ(Instalacao::EsperarRegistros(Local()).size(), 1u) << "the module started";
    ASSERT_EQ(eventos.size(), 1u) << inst.Saida();
    EXPECT_EQ(eventos[0].codigo, kModuloAtualizado);
    EXPECT_EQ(eventos[0].tipo, 4u);
    // Session, module, local folder, old time and size, new time and size, file version (the
    // stand-in has none), bytes copied, duration, whether it waited.
    const std::vector<std::string>& t = eventos[0].textos;
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(t.begin() + 1, t.begin() + 9),
              (std::vector<std::string>{"Olvar.exe", inst.LocalWindows(), Iso(kOntem), tamanhoAntes,
                                        Iso(kOntem + kUmaHora), tamanhoNovo, "", tamanhoNovo}));
    EXPECT_NO_THROW((void)std::stoul(t[9])) << t[9];
    EXPECT_EQ(t[10], "não");
}

TEST_F(EventosDoLancamento, LancamentoEmDiaNaoRelataNada) {
    inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem, "mesma copia");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "mesma copia");

    const std::vector<EventoRelatado> eventos = Lancar();

    EXPECT_EQ(Instalacao::EsperarRegistros(Local()).size(), 1u) << "the module started";
    EXPECT_TRUE(eventos.empty()) << inst.Saida();
}

// Tests run as root, whom no folder refuses: a folder in the program's place fails the copy.
TEST_F(EventosDoLancamento, CopiaQueFalhaRelataACausa) {
    fs::create_directories(Local());
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "copia do servidor");
    const fs::path argumento = inst.Pasta() / "Olvar.exe";
    EscreverArquivo(argumento, "so o nome conta");

    auto processo = inst.Iniciar({CaminhoWindows(argumento)});
    auto caixa = EsperarCaixaDeMensagem("Zarpar");
    ASSERT_TRUE(caixa) << "no message box\n" << inst.Saida();
    EXPECT_EQ(caixa->Texto(), "Local Invalido");
    EXPECT_TRUE(ResponderCaixa(*caixa));
    ASSERT_EQ(processo->Esperar(milliseconds(30000)), std::optional<int>(0)) << inst.Saida();

    const std::vector<EventoRelatado> eventos = EventosRelatados(inst.Saida());
    ASSERT_FALSE(eventos.empty()) << inst.Saida();
    EXPECT_EQ(eventos[0].codigo, kFalhaNaCopia);
    EXPECT_EQ(eventos[0].tipo, 2u);
    ASSERT_EQ(eventos[0].textos.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(eventos[0].textos.begin() + 1, eventos[0].textos.end()),
              (std::vector<std::string>{"Olvar.exe", "acesso negado", "5", "nenhum programa"}));
}

// The launcher's argument goes to every module; it may be a password that a shortcut forwards.
class PartidaQueFalha : public LancadorNaTela {};

TEST_F(PartidaQueFalha, RelataOProgramaSemOArgumento) {
    inst.ambiente["WINEDEBUG"] = kDepuracaoDosEventos;
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    // Copied, but no program Windows can start.
    EscreverArquivo(inst.Servidor() / "Olvar.exe", "nao e um programa");
    DefinirHora(inst.Servidor() / "Olvar.exe", kOntem);
    const Janela janela = Abrir({"-senha=Segredo42"});

    PressionarNaJanela(janela, "F1");
    ASSERT_EQ(zarpar->Esperar(milliseconds(30000)), std::optional<int>(0)) << inst.Saida();

    const std::string saida = inst.Saida();
    const std::vector<EventoRelatado> eventos = EventosRelatados(saida);
    const auto partida = std::find_if(eventos.begin(), eventos.end(),
                                      [](const EventoRelatado& e) { return e.Id() == 3005; });
    ASSERT_NE(partida, eventos.end()) << saida;
    ASSERT_EQ(partida->textos.size(), 5u);
    EXPECT_EQ(partida->textos[1], inst.LocalWindows() + "Olvar.exe");
    EXPECT_EQ(partida->textos[2], "passados ao programa (não registrados)");
    EXPECT_EQ(saida.find("Segredo42"), std::string::npos) << "the argument reached the log";
}

}  // namespace
