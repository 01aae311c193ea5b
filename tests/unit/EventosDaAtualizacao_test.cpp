// What a launch and the night run write to the event log, against an in-memory system: which
// events each outcome writes, with which inserts, and when (a launch only after its start).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "EventosGravados.h"
#include "InstalacaoEmMemoria.h"
#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/MensagensDoLancamento.h"
#include "atualizacao/AtualizaTodos.h"
#include "atualizacao/EventosDaAtualizacao.h"

namespace {

using namespace instalacao_em_memoria;
using enum eventos::IdDoEvento;
using plataforma::Falha;
using plataforma::TipoDeFalha;

// The texts an event must carry for files created with kAntes and kDepois. They repeat those two
// constants in UTC, so a change to either constant has to be made here too.
const std::wstring kIsoAntes = L"2026-01-05T08:30:00Z";
const std::wstring kIsoDepois = L"2026-02-09T17:04:12Z";

// A known kind gives its own fixed phrase whatever the system's text says, even an empty one, as
// in the disk-full row. Only Outra falls back to the system's text, and to "falha desconhecida"
// when that is empty too. The 193 row keeps its %1 as it is: the text is passed on, not formatted.
TEST(CausaEmPalavras, CadaTipoEmPalavrasEOCodigoEmDecimal) {
    const struct {
        Falha falha;
        const wchar_t* causa;
        const wchar_t* codigo;
    } casos[] = {
        {{TipoDeFalha::NaoEncontrado, 2, L"O sistema não pode encontrar o arquivo especificado."},
         L"arquivo não encontrado", L"2"},
        {{TipoDeFalha::AcessoNegado, 5, L"Acesso negado."}, L"acesso negado", L"5"},
        {{TipoDeFalha::EmUso, 32, L"O arquivo já está sendo usado por outro processo."}, L"arquivo em uso", L"32"},
        {{TipoDeFalha::DiscoCheio, 112, L""}, L"disco cheio", L"112"},
        {{TipoDeFalha::Rede, 53, L"O caminho da rede não foi encontrado."}, L"falha de rede", L"53"},
        {{TipoDeFalha::Outra, 193, L"%1 não é um aplicativo Win32 válido."}, L"%1 não é um aplicativo Win32 válido.",
         L"193"},
        {{TipoDeFalha::Outra, 0, L""}, L"falha desconhecida", L"0"},
        // HRESULTs as Windows shows them: unsigned decimal.
        {{TipoDeFalha::AcessoNegado, 0x80070005, L""}, L"acesso negado", L"2147942405"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.falha.codigo);
        EXPECT_EQ(plataforma::CausaEmPalavras(caso.falha), caso.causa);
        EXPECT_EQ(plataforma::CodigoEmTexto(caso.falha), caso.codigo);
    }
}

// Notes, in one sequence, every event written ('E'), beside the starts ('I') and the messages
// shown ('M') that the test notes in the same sequence.
class EventosEmOrdem : public plataforma::RegistroDeEventosMemoria {
public:
    // Keeps a reference, so the string must outlive this object; the test declares it first and
    // shares it with the other recorder and the start hook.
    explicit EventosEmOrdem(std::string& ordem) : ordem_(ordem) {}
    void RegistrarEvento(const plataforma::RegistroDeEvento& registro) override {
        // The letter gives the order and the base class keeps the record that Gravados reads back;
        // without the call below, the order would still match but the list of events would be
        // empty.
        ordem_ += 'E';
        RegistroDeEventosMemoria::RegistrarEvento(registro);
    }

private:
    std::string& ordem_;
};

// Notes that a message was shown and drops its text. Progress leaves no letter, so a copy that
// reports any number of steps gives the same sequence.
class AvisosEmOrdem : public AvisosDoLancamento {
public:
    explicit AvisosEmOrdem(std::string& ordem) : ordem_(ordem) {}
    void Mensagem(const std::wstring&) override { ordem_ += 'M'; }
    void Progresso(const std::wstring&, std::uint64_t, std::uint64_t) override {}

private:
    std::string& ordem_;
};

// A local copy of 2 bytes from kAntes, and the server's of 8 bytes from kDepois, version 5.2.0.17.
void Desatualizado(SistemaMemoria& s) {
    s.Criar(kConfig, Config(false));
    s.Criar(kOlvarLocal, "v1", kAntes);
    s.Criar(kOlvarServidor, "versao 2", kDepois).versao = L"5.2.0.17";
}

// The ten inserts of ModuloAtualizado, in order: module, local folder, old time and size, new time
// and size, version, bytes copied, milliseconds taken, and whether it waited. The new time, the
// size 8 and the version are fixed because they describe the server file that Desatualizado
// creates.
std::vector<std::wstring> Atualizado(std::wstring antes, std::wstring tamanhoAntes, std::wstring bytes,
                                     std::wstring duracao, std::wstring esperou) {
    return {L"Olvar.exe", kLocal, std::move(antes), std::move(tamanhoAntes), kIsoDepois, L"8", L"5.2.0.17",
            std::move(bytes), std::move(duracao), std::move(esperou)};
}

// Each case runs on a system of its own and is checked twice: the events with their inserts, then
// the sequence of letters. "MIEE", for instance, is a message, one attempt to start, then two
// events, so a launch that reaches a start writes nothing before it.
TEST(EventosDoLancamento, CadaDesfechoEscreveSeusEventosDepoisDoInicio) {
    struct Caso {
        const char* situacao;
        std::function<void(SistemaMemoria&)> arranjo;
        std::vector<EventoGravado> eventos;
        std::string ordem;  // starts, events and messages, in order
        bool roteadorRest = false;
        std::wstring parametros{};
    };
    const std::vector<Caso> casos = {
        {"routine launch: nothing copied, nothing written", Ambos(kAntes, kAntes), {}, "I"},
        {"stale: refreshed, with old and new time and size",
         Desatualizado,
         {{ModuloAtualizado, Atualizado(kIsoAntes, L"2", L"8", L"0", L"não")}},
         "IE"},
        {"no local copy yet: no old time or size",
         [](SistemaMemoria& s) {
             Desatualizado(s);
             // Erased after the arrangement, so only the server's copy is left; the old time and
             // size are then expected as empty texts, not as zero.
             s.arquivos.erase(kOlvarLocal);
         },
         {{ModuloAtualizado, Atualizado(L"", L"", L"8", L"0", L"não")}},
         "IE"},
        {"another launcher copied it meanwhile: waited 150 ms, copied nothing",
         [](SistemaMemoria& s) {
             Desatualizado(s);
             // The lock is already held when the launch begins, which makes it wait instead of
             // copying.
             s.travas[kOlvarLocal + L".~trava"] = {};
             // The counter lives inside the lambda and starts at 0 for each arrangement. Pauses 1
             // and 2 return at once; in the third the other launcher finishes, leaving the
             // server's file in place and the lock gone. The 150 ms expected below are those three
             // pauses, and 0 bytes are reported although the new time and size are the server's.
             s.aoPausar = [&s, pausas = 0]() mutable {
                 if (++pausas < 3) return;
                 s.arquivos[kOlvarLocal] = *s.Achar(kOlvarServidor);
                 s.travas.clear();
             };
         },
         {{ModuloAtualizado, Atualizado(kIsoAntes, L"2", L"0", L"150", L"sim")}},
         "IE"},
        {"a running local copy is set aside",
         [](SistemaMemoria& s) {
             Desatualizado(s);
             // A running copy does not stop the refresh: it is renamed to a .old name first, so
             // its event comes before the one for the update.
             s.Achar(kOlvarLocal)->emExecucao = true;
         },
         {{CopiaPostaDeLado, {L"Olvar.exe", kOlvarLocal + L".~0000000000000001.old"}},
          {ModuloAtualizado, Atualizado(kIsoAntes, L"2", L"8", L"0", L"não")}},
         "IEE"},
        {"leftovers removed on an otherwise routine launch",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             // One leftover of each kind, .tmp and .old; both are counted in a single event, hence
             // the "2".
             s.Criar(kOlvarLocal + L".~1A.tmp");
             s.Criar(kOlvarLocal + L".~2B.old");
         },
         {{SobrasRemovidas, {L"Olvar.exe", L"2"}}},
         "IE"},
        {"copy over the local copy fails: the old copy is started",
         [](SistemaMemoria& s) {
             Desatualizado(s);
             // Unlike a running copy, a file held open by another makes the copy fail. The old
             // copy still starts, so the sequence has no 'M'.
             s.Achar(kOlvarLocal)->abertoPorOutro = true;
         },
         {{FalhaNaCopia, {L"Olvar.exe", L"arquivo em uso", L"0", L"a cópia local anterior"}}},
         "IE"},
        {"first copy fails: nothing could start",
         [](SistemaMemoria& s) {
             Desatualizado(s);
             s.arquivos.erase(kOlvarLocal);
             // The failure is keyed by the destination path. With the local copy erased there is
             // nothing to fall back on, so the start is attempted, fails as well, and gives the
             // second event.
             s.falhasDeCopia[kOlvarLocal] = {TipoDeFalha::DiscoCheio, 112, L"Espaço insuficiente no disco."};
         },
         {{FalhaNaCopia, {L"Olvar.exe", L"disco cheio", L"112", L"nenhum programa"}},
          {FalhaAoIniciar, {kOlvarLocal, L"nenhum", L"arquivo não encontrado", L"0"}}},
         "MIEE"},
        {"server copy missing: written before the message",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             // The local copy is still there, yet no 'I' is expected: a module missing on the
             // server ends the launch, while a failed copy over an existing one does not.
             s.arquivos.erase(kOlvarServidor);
         },
         {{ServidorSemCopia, {L"Olvar.exe", kServidor}}},
         "EM"},
        {"server folder out of reach",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             // The system's text and its code are expected together in one insert, as "... (código
             // 53)".
             s.pastasInalcancaveis[kServidor] = {TipoDeFalha::Rede, 53, L"O caminho da rede não foi encontrado."};
         },
         // A host that cannot be reached is a server that does not answer, not a folder refused.
         {{ServidorSemResposta, {L"Olvar.exe", kServidor, L"O caminho da rede não foi encontrado. (código 53)"}}},
         "EM"},
        {"config.txt missing", [](SistemaMemoria&) {}, {{ConfiguracaoAusente, {kConfig}}}, "EM"},
        {"config.txt unreadable",
         [](SistemaMemoria& s) { s.Criar(kConfig, Config(false)).falhaAoLerApos = 0; },
         {{ConfiguracaoIlegivel, {kConfig, L"Erro de leitura no arquivo.", L"0"}}},
         "EM"},
        {"local folder refused, with the text the user saw",
         [](SistemaMemoria& s) {
             // The variable has no drive letter, so the folder expands to \Users\ana\Tessel\,
             // which is refused. The event carries this expanded path, not the %HOMEPATH% form
             // from config.txt.
             s.variaveis = {{L"HOMEPATH", L"\\Users\\ana"}};
             s.Criar(kConfig, texto_config::Linhas({"%HOMEPATH%\\Tessel\\", "\\\\srv\\mod\\", "FALSE", "FALSE"}));
         },
         {{PastaLocalRecusada, {L"\\Users\\ana\\Tessel\\", kMsgLocalInvalido}}},
         "EM"},
        // What the modules were given may be a password: the log only says there was something.
        {"REST router: the companion cannot start, given the launcher's argument",
         Ambos(kAntes, kAntes, L"Olvar.exe", true),
         {{FalhaAoIniciar, {kLocal + L"QuimboPonte.exe", L"passados ao programa (não registrados)",
                            L"arquivo não encontrado", L"0"}}},
         "IIE",
         true,
         L" -senha=segredo"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria sistema;
        std::string ordem;
        EventosEmOrdem eventos(ordem);
        // Must come before the launch, so that events reach the recorder that also notes their
        // order.
        sistema.Usar(eventos);
        // Notes attempts, not successes: the first copy that fails still gives an 'I', and the
        // REST case gives two although the companion is not found.
        sistema.aoIniciar = [&ordem](const std::wstring&) { ordem += 'I'; };
        caso.arranjo(sistema);
        AvisosEmOrdem avisos(ordem);

        AtualizarEIniciar(sistema, avisos, {.programa = L"Olvar.exe", .parametros = caso.parametros, .roteadorRest = caso.roteadorRest});

        // Whole lists are compared, so an extra, missing or reordered event fails the case just as
        // a wrong insert does.
        EXPECT_EQ(Gravados(eventos), caso.eventos);
        EXPECT_EQ(ordem, caso.ordem);
    }
}

// The event log is for administrators: a writer that fails leaves the launch as it was.
TEST(EventosDoLancamento, EscritaQueFalhaNaoMudaOLancamento) {
    class SemRegistro : public plataforma::RegistroDeEventosMemoria {
    public:
        void RegistrarEvento(const plataforma::RegistroDeEvento&) override { throw std::runtime_error("sem registro"); }
    } semRegistro;
    SistemaMemoria sistema;
    sistema.Usar(semRegistro);
    Desatualizado(sistema);
    std::string ordem;
    AvisosEmOrdem avisos(ordem);

    EXPECT_NO_THROW(AtualizarEIniciar(sistema, avisos, {.programa = L"Olvar.exe", .roteadorRest = false}));

    // The launch is checked by its effects: exactly one start, with the usual command line, and
    // the local copy refreshed to the server's content.
    EXPECT_EQ(sistema.iniciados, std::vector<std::wstring>{kInicioOlvar});
    EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 2");
    // Only messages are noted in this test, so an empty string means that the user was shown
    // nothing about the failed write.
    EXPECT_EQ(ordem, "");
}

TEST(EventosDaAtualizacaoNoturna, OsMesmosEventosPorModuloEUmResumo) {
    // Two modules, each name followed by an empty line, appended to the common settings.
    const std::string doisModulos = Config(false) + texto_config::Linhas({"Olvar.exe", "", "Fidrix.exe", ""});
    struct Caso {
        const char* situacao;
        std::function<void(SistemaMemoria&)> arranjo;
        std::vector<EventoGravado> eventos;
    };
    const std::vector<Caso> casos = {
        {"everything current: the summary alone",
         [&](SistemaMemoria& s) {
             s.Criar(kConfig, doisModulos);
             Ambos(kAntes, kAntes)(s);
             Ambos(kAntes, kAntes, L"Fidrix.exe")(s);
             // Ambos writes config.txt as well, as the launch cases that arrange nothing else rely
             // on, so the list of two modules has to be written last.
             s.Criar(kConfig, doisModulos);
         },
         {{ResumoNoturno, {L"2", L"0", L"0", L"0"}}}},
        {"one refreshed, one missing on the server",
         [&](SistemaMemoria& s) {
             Desatualizado(s);
             // Present locally but never created on the server. The run reports it and still
             // reaches the summary, which counts no module current, one refreshed and one failed,
             // under the ID for a night with failures.
             s.Criar(kLocal + L"Fidrix.exe", "v1");
             s.Criar(kConfig, doisModulos);
         },
         {{ModuloAtualizado, Atualizado(kIsoAntes, L"2", L"8", L"0", L"não")},
          {ServidorSemCopia, {L"Fidrix.exe", kServidor}},
          {ResumoNoturnoComFalhas, {L"0", L"1", L"1", L"0"}}}},
        {"config.txt missing: no summary", [](SistemaMemoria&) {}, {{ConfiguracaoAusente, {kConfig}}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria sistema;
        caso.arranjo(sistema);

        AtualizarTodos(sistema);

        // No other writer was installed with Usar, so the system's own log holds the events.
        EXPECT_EQ(Gravados(sistema), caso.eventos);
    }
}

}  // namespace
