// A server folder that does not answer: the launch waits for it only so long, keeps the window
// answering meanwhile, says so plainly, and starts the local copy only where that was asked for.
#include <gtest/gtest.h>

#include <chrono>

#include "ValoresDePolitica.h"
#include "EventosGravados.h"
#include "InstalacaoEmMemoria.h"
#include "atualizacao/AcessoAoServidor.h"
#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/EsperaPelaTrava.h"
#include "atualizacao/MensagensDoLancamento.h"
#include "atualizacao/AtualizaTodos.h"
#include "atualizacao/CodigosDeSaida.h"
#include "platform/ServidorInalcancavel.h"

namespace {

using namespace instalacao_em_memoria;
using namespace std::chrono_literals;
using eventos::IdDoEvento;
using valores_de_politica::Numero;

// Records what the launch tells its window, so that a test can compare the whole list of messages,
// in order, and count the two waiting calls. Progress is dropped because no test here looks at it.
class AvisosAnotados : public AvisosDoLancamento {
public:
    void Mensagem(const std::wstring& texto) override { mensagens.push_back(texto); }
    void Progresso(const std::wstring&, std::uint64_t, std::uint64_t) override {}
    void EnquantoEspera() override { ++esperas; }
    void ProcurandoServidor() override { ++procuras; }
    std::vector<std::wstring> mensagens;
    int esperas = 0, procuras = 0;
};

// A launch as the window makes it, with the machine's policy setting how long the server is
// waited for and whether the local copy starts without it.
void Lancar(SistemaMemoria& s, AvisosAnotados& avisos, std::uint32_t segundos, bool iniciarSemServidor = false) {
    // Both settings go in as the machine's policies, which win over the user's, and both are
    // written on each call, so a second launch on the same system keeps nothing from the first.
    // roteadorRest is given as false, so only the program itself is expected among the started
    // ones.
    s.politicasDaMaquina[L"EsperaPeloServidor"] = Numero(segundos);
    s.politicasDaMaquina[L"IniciarSemServidor"] = Numero(iniciarSemServidor ? 1 : 0);
    AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});
}

TEST(ServidorInalcancavel, TabelaDosCodigos) {
    // The codes are picked one by one, not as a range: 64 and 67 count as unreachable while 65,
    // between them, does not.
    for (unsigned long codigo : {51ul, 53ul, 64ul, 67ul, 121ul, 1231ul, 1232ul, 1236ul, 1460ul})
        EXPECT_TRUE(plataforma::CodigoDeServidorInalcancavel(codigo)) << codigo;
    // Answers of a server that is there: the file or folder is missing, or not ours to read.
    for (unsigned long codigo : {0ul, 2ul, 3ul, 5ul, 32ul, 65ul, 1326ul})
        EXPECT_FALSE(plataforma::CodigoDeServidorInalcancavel(codigo)) << codigo;
    // 2500 ms must read as 3 s: cutting off the fraction would give 2 s and understate the wait. A
    // passed deadline also has to count as unreachable, so that the launch treats it like a
    // network failure.
    const plataforma::Falha prazo = plataforma::FalhaDoPrazo(2500ms);
    EXPECT_TRUE(plataforma::Inalcancavel(prazo));
    EXPECT_EQ(prazo.texto, L"sem resposta em 3 s");
}

// How the server folder behaves in a case. SemArquivo and AcessoNegado are answers, so they must
// not lead to a start without the server; CopiaPara answers the first look and goes silent only
// while the file is being read.
enum class Servidor { Parado, SemRede, SemArquivo, AcessoNegado, CopiaPara };

// One row: the server's behaviour, whether an older local copy exists, the policy, and everything
// expected afterwards. The three lists are compared whole, so an extra start, message or event
// fails the row as much as a missing one.
struct Caso {
    const char* situacao;
    Servidor servidor;
    bool copiaLocal;
    bool iniciarSemServidor;
    std::vector<std::wstring> iniciados;
    std::vector<std::wstring> mensagens;
    std::vector<IdDoEvento> eventos;
};

TEST(ServidorSemResposta, DecisoesDoLancamento) {
    const std::wstring naoRespondeu = MsgServidorNaoRespondeu(kServidor);
    using enum IdDoEvento;
    // In the last row kInicioOlvar is expected together with FalhaAoIniciar: the list of starts
    // holds attempts too, and with no local copy that attempt fails and the message follows.
    const std::vector<Caso> casos = {
        {"stalled: nothing starts", Servidor::Parado, true, false, {}, {naoRespondeu}, {ServidorSemResposta}},
        {"stalled, start without server", Servidor::Parado, true, true, {kInicioOlvar}, {},
         {ServidorSemResposta, IniciadoSemServidor}},
        {"stalled, start without server, no local copy", Servidor::Parado, false, true, {}, {naoRespondeu},
         {ServidorSemResposta}},
        {"host unreachable", Servidor::SemRede, true, false, {}, {naoRespondeu}, {ServidorSemResposta}},
        {"host unreachable, start without server", Servidor::SemRede, true, true, {kInicioOlvar}, {},
         {ServidorSemResposta, IniciadoSemServidor}},
        {"reachable folder without the file: missing, even to start without server", Servidor::SemArquivo, true,
         true, {}, {kMsgSemServidor}, {ServidorSemCopia}},
        {"refused folder is not unreachable", Servidor::AcessoNegado, true, true, {}, {kMsgSemServidor},
         {ServidorInacessivel}},
        {"copy stalls midway: the old copy starts", Servidor::CopiaPara, true, false, {kInicioOlvar}, {},
         {CopiaAbandonada}},
        {"first copy stalls midway", Servidor::CopiaPara, false, false, {kInicioOlvar}, {naoRespondeu},
         {CopiaAbandonada, FalhaAoIniciar}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria s;
        s.Criar(kConfig, Config(false));
        s.CriarPasta(kLocal);
        // The local file differs from the server's in both content and time, so a copy is due
        // whenever the server can be read.
        if (caso.copiaLocal) s.Criar(kOlvarLocal, "velho", kAntes);
        if (caso.servidor != Servidor::SemArquivo) s.Criar(kOlvarServidor, std::string(3 << 20, 'n'), kDepois);
        // The folder exists in every row, so SemArquivo means a folder that answers without the
        // file, not a folder that is gone.
        s.CriarPasta(kServidor);
        s.blocoDeCopia = 1 << 20;
        switch (caso.servidor) {
        case Servidor::Parado: s.pastasParadas.insert(kServidor); break;
        case Servidor::SemRede:
            // 53 is in the table of unreachable codes above and 5 is not, which is why this row
            // ends as ServidorSemResposta and the refused one as ServidorInacessivel.
            s.pastasInalcancaveis[kServidor] = {plataforma::TipoDeFalha::Rede, 53, L"O caminho da rede não foi encontrado."};
            break;
        case Servidor::AcessoNegado:
            s.pastasInalcancaveis[kServidor] = {plataforma::TipoDeFalha::AcessoNegado, 5, L"Acesso negado."};
            break;
        // The file is 3 MiB and reading stops after 1 MiB, so the copy has really begun and two
        // thirds of it are still to come.
        case Servidor::CopiaPara: s.Achar(kOlvarServidor)->paraAoLerApos = 1 << 20; break;
        case Servidor::SemArquivo: break;
        }
        AvisosAnotados avisos;
        const auto inicio = s.Relogio();

        Lancar(s, avisos, 3, caso.iniciarSemServidor);

        EXPECT_EQ(s.iniciados, caso.iniciados);
        EXPECT_EQ(avisos.mensagens, caso.mensagens);
        std::vector<IdDoEvento> ids;
        for (const auto& [id, insercoes] : Gravados(s)) ids.push_back(id);
        EXPECT_EQ(ids, caso.eventos);
        // No row finishes a copy, so an existing local file must keep its old content, even when
        // the copy stalled partway.
        if (caso.copiaLocal) {
            EXPECT_EQ(s.Achar(kOlvarLocal)->conteudo, "velho");
        }
        // The configuration and the server's file make 2, plus 1 for a local copy: 3 in the first
        // row, 2 where there is none. SemArquivo has no server file but has the local one, so 2
        // again. A partial copy left on disk would add one.
        EXPECT_EQ(s.arquivos.size(), std::size_t{caso.servidor == Servidor::SemArquivo ? 2u : 2u + caso.copiaLocal})
            << "nothing was left behind";
        if (caso.servidor == Servidor::Parado || caso.servidor == Servidor::CopiaPara) {
            // The whole wait is the deadline, with the window let run every tenth of a second.
            EXPECT_EQ(s.Relogio() - inicio, 3s);
            // 3 s at one call every 100 ms gives 30 calls; more are allowed, fewer would mean a
            // window left without answering.
            EXPECT_GE(avisos.esperas, 30);
        }
        // The search notice belongs to a first look that gets no answer. A copy that stalls comes
        // after an answered look, and an unreachable host fails without the notice.
        EXPECT_EQ(avisos.procuras, caso.servidor == Servidor::Parado ? 1 : 0);
    }
}

TEST(ServidorSemResposta, EventosDizemPorQue) {
    SistemaMemoria s;
    Ambos(kAntes, kDepois)(s);
    s.pastasParadas.insert(kServidor);
    AvisosAnotados avisos;
    Lancar(s, avisos, 7, true);
    EXPECT_EQ(Gravados(s), (std::vector<EventoGravado>{
                               {IdDoEvento::ServidorSemResposta,
                                {L"Olvar.exe", kServidor, L"sem resposta em 7 s (código 1460)"}},
                               {IdDoEvento::IniciadoSemServidor, {L"Olvar.exe", kServidor}}}));

    SistemaMemoria copia;
    Ambos(kAntes, kDepois)(copia);
    // The stall comes after 2 bytes, inside the copy, so the event is CopiaAbandonada with the
    // wait in seconds, not ServidorSemResposta.
    copia.Achar(kOlvarServidor)->paraAoLerApos = 2;
    Lancar(copia, avisos, 4);
    EXPECT_EQ(Gravados(copia), (std::vector<EventoGravado>{{IdDoEvento::CopiaAbandonada, {L"Olvar.exe", L"4"}}}));
}

TEST(ServidorSemResposta, NadaELembradoEntreLancamentos) {
    SistemaMemoria s;
    Ambos(kAntes, kDepois)(s);
    s.pastasParadas.insert(kServidor);
    AvisosAnotados avisos;
    Lancar(s, avisos, 3);
    ASSERT_EQ(s.iniciados.size(), 0u);

    // The same system is launched again with only the stall removed. Anything remembered about the
    // silent server would keep this second launch from copying or starting.
    s.pastasParadas.clear();
    Lancar(s, avisos, 3);
    EXPECT_EQ(s.iniciados, std::vector<std::wstring>{kInicioOlvar});
    EXPECT_EQ(s.Achar(kOlvarLocal)->escrita, kDepois.Passos()) << "the server's version was copied";
}

TEST(ServidorSemResposta, EsperaEmTudoNaoPorLeitura) {
    // The server answers the first look and stalls right after: the later reads get what is
    // left of the wait, not a wait of their own.
    SistemaMemoria s;
    Ambos(kAntes, kDepois)(s);
    s.travas[kOlvarLocal + kSufixoDaTrava] = {};  // another launcher copies: looked at again after
    // Runs when the launch pauses for the other launcher's lock. Releasing the lock lets it look
    // again, and stalling the folder only now leaves the first look answered.
    s.aoPausar = [&] {
        s.travas.clear();
        s.pastasParadas.insert(kServidor);
    };
    AvisosAnotados avisos;
    const auto inicio = s.Relogio();
    Lancar(s, avisos, 3);
    EXPECT_EQ(avisos.mensagens, std::vector<std::wstring>{MsgServidorNaoRespondeu(kServidor)});
    // The bound is one wait plus one pause. With a wait for each read, two stalled reads alone
    // would take 6 s.
    EXPECT_LE(s.Relogio() - inicio, 3s + PrazosDaTrava{}.pausa);
}

TEST(ServidorSemResposta, AtualizacaoNoturnaFalhaOModulo) {
    SistemaMemoria s;
    Ambos(kAntes, kDepois)(s);
    // Replaces the configuration that Ambos made, so that the night run has a module entry to work
    // on.
    s.Criar(kConfig, Config(false) + "Olvar.exe\r\nVendas\r\n");
    s.pastasParadas.insert(kServidor);
    s.politicasDaMaquina[L"EsperaPeloServidor"] = Numero(5);
    EXPECT_EQ(AtualizarTodos(s), kSaidaModuloFalhou);
    EXPECT_EQ(s.erroPadrao, L"Olvar.exe: O servidor não respondeu: " + kServidor +
                                L" (sem resposta em 5 s (código 1460)).\r\n");
    EXPECT_TRUE(s.copias.empty());
}

TEST(ServidorSemResposta, PoliticasDaEspera) {
    const auto numero = Numero;
    SistemaMemoria s;
    EXPECT_EQ(AcessoDosAjustes(config::LerPoliticas(s)).espera, 15s);
    EXPECT_FALSE(AcessoDosAjustes(config::LerPoliticas(s)).iniciarSemServidor);
    s.politicasDoUsuario[L"EsperaPeloServidor"] = numero(40);
    s.politicasDoUsuario[L"IniciarSemServidor"] = numero(1);
    EXPECT_EQ(AcessoDosAjustes(config::LerPoliticas(s)).espera, 40s);
    EXPECT_TRUE(AcessoDosAjustes(config::LerPoliticas(s)).iniciarSemServidor);
    s.politicasDaMaquina[L"EsperaPeloServidor"] = numero(3);
    // Zero is a value that was set, not a missing one: it must turn off what the user's 1 turned
    // on.
    s.politicasDaMaquina[L"IniciarSemServidor"] = numero(0);
    EXPECT_EQ(AcessoDosAjustes(config::LerPoliticas(s)).espera, 3s) << "the machine's value wins";
    EXPECT_FALSE(AcessoDosAjustes(config::LerPoliticas(s)).iniciarSemServidor);
    // Out of range or of another type: as if the machine had set nothing.
    s.politicasDaMaquina[L"EsperaPeloServidor"] = numero(301);
    plataforma::ValorDePolitica texto;
    texto.tipo = plataforma::ValorDePolitica::Tipo::Texto;
    texto.texto = L"0";
    // Read as a number, this text would give false. The expected true shows that the type is
    // checked first and the user's 1 is used instead.
    s.politicasDaMaquina[L"IniciarSemServidor"] = texto;
    EXPECT_EQ(AcessoDosAjustes(config::LerPoliticas(s)).espera, 40s);
    EXPECT_TRUE(AcessoDosAjustes(config::LerPoliticas(s)).iniciarSemServidor);
    // The machine's 301 is still there, so now neither value is valid and the built-in 15 s
    // returns.
    s.politicasDoUsuario[L"EsperaPeloServidor"] = numero(0);
    EXPECT_EQ(AcessoDosAjustes(config::LerPoliticas(s)).espera, 15s);
}

}  // namespace
