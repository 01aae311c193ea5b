// Launchers that update one module at the same time, against an in-memory system whose clock
// moves only while the code pauses: the others are stood in for by what happens at each pause.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/AtualizaModulo.h"
#include "comum/TextoConfig.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using namespace std::chrono_literals;
using plataforma::AndamentoDaCopia;
using plataforma::SistemaMemoria;

const std::wstring kLocal = L"C:\\Local\\";
const std::wstring kServidor = L"\\\\srv\\mod\\";
const std::wstring kOlvarLocal = kLocal + L"Olvar.exe";
const std::wstring kOlvarServidor = kServidor + L"Olvar.exe";
const std::wstring kTrava = kOlvarLocal + L".~trava";
constexpr plataforma::DataUtc kAntes{2026, 1, 5, 8, 30, 0};
constexpr plataforma::DataUtc kDepois{2026, 2, 9, 17, 4, 12};

using Visto = std::pair<std::uint64_t, std::uint64_t>;

class AvisosAnotados : public AvisosDoLancamento {
public:
    void Mensagem(const std::wstring& texto) override { mensagens.push_back(texto); }
    void Progresso(const std::wstring& programa, std::uint64_t copiados, std::uint64_t total) override {
        EXPECT_EQ(programa, L"Olvar.exe");
        progresso.push_back({copiados, total});
        if (aoProgredir) aoProgredir();
    }
    std::vector<std::wstring> mensagens;
    std::vector<Visto> progresso;
    std::function<void()> aoProgredir;
};

// Another launcher, done with its copy: the server's version is in place and its lock is gone.
void OutroTermina(SistemaMemoria& s, const std::wstring& programa = L"Olvar.exe") {
    s.arquivos[kLocal + programa] = *s.Achar(kServidor + programa);
    s.travas.erase(kLocal + programa + L".~trava");
}

// Another launcher holds the lock, records 3 of 8 at the first pause and finishes at the third.
void OutroCopiaEmTresPausas(SistemaMemoria& s) {
    s.travas[kTrava] = {};
    s.aoPausar = [&s, pausas = 0]() mutable {
        if (++pausas == 1) s.travas[kTrava] = {3, 8};
        if (pausas == 3) OutroTermina(s);
    };
}

TEST(EsperaPelaTrava, QuemEsperaVeOAndamentoDoOutroEDesisteSoQuandoPreciso) {
    const struct Caso {
        const char* situacao;
        bool localPresente;
        std::function<void(SistemaMemoria&)> outros;
        bool copia;                         // whether this launcher copied
        std::chrono::milliseconds esperou;  // on the fake clock
        std::optional<std::vector<Visto>> progresso;
    } casos[] = {
        {.situacao = "held, then the copy done: waits, shows its progress, copies nothing",
         .localPresente = true, .outros = OutroCopiaEmTresPausas, .copia = false, .esperou = 150ms,
         .progresso = std::vector<Visto>{{3, 8}}},
        // The holder records 3 of 8 at 20 ms and lets go at 130 ms: the record is heard at
        // the next look (50 ms), the release at once, not at the look after it (150 ms).
        {.situacao = "held, let go between two looks: wakes at the release", .localPresente = true,
         .outros = [](SistemaMemoria& s) {
             s.travas[kTrava] = {};
             s.agenda.emplace(20ms, [&s] { s.travas[kTrava] = {3, 8}; });
             s.agenda.emplace(130ms, [&s] { OutroTermina(s); });
         },
         .copia = false, .esperou = 130ms, .progresso = std::vector<Visto>{{3, 8}}},
        {.situacao = "local program missing while held: waits too, no Local Invalido",
         .localPresente = false, .outros = OutroCopiaEmTresPausas, .copia = false, .esperou = 150ms,
         .progresso = std::vector<Visto>{{3, 8}}},
        {.situacao = "the other finished just before the lock was taken: nothing copied",
         .localPresente = true,
         .outros = [](SistemaMemoria& s) { s.aoTentarTravar = [&s] { OutroTermina(s); }; },
         .copia = false, .esperou = 0ms, .progresso = std::vector<Visto>{}},
        {.situacao = "holder stalls: given up after 30 s, then copied alone", .localPresente = true,
         .outros = [](SistemaMemoria& s) { s.travas[kTrava] = {3, 8}; }, .copia = true,
         .esperou = 30s, .progresso = std::vector<Visto>{{3, 8}, {0, 8}, {8, 8}}},
        {.situacao = "holder silent from the start: given up after 30 s", .localPresente = false,
         .outros = [](SistemaMemoria& s) { s.travas[kTrava] = {}; }, .copia = true, .esperou = 30s,
         .progresso = std::vector<Visto>{{0, 8}, {8, 8}}},
        {.situacao = "holder moves but never ends: given up at 10 minutes", .localPresente = true,
         .outros = [](SistemaMemoria& s) {
             s.travas[kTrava] = {0, 8};
             s.aoPausar = [&s] { s.travas[kTrava].copiados = (s.travas[kTrava].copiados + 1) % 8; };
         },
         .copia = true, .esperou = 10min, .progresso = std::nullopt},
        // The record is the holder's word only: one that no copy of this module could write
        // does not hold anyone.
        {.situacao = "record beyond its own total: given up at once", .localPresente = true,
         .outros = [](SistemaMemoria& s) { s.travas[kTrava] = {9, 8}; }, .copia = true,
         .esperou = 0ms, .progresso = std::vector<Visto>{{0, 8}, {8, 8}}},
        {.situacao = "record of a total other than the server copy's: given up at once",
         .localPresente = false, .outros = [](SistemaMemoria& s) { s.travas[kTrava] = {3, 1000}; },
         .copia = true, .esperou = 0ms, .progresso = std::vector<Visto>{{0, 8}, {8, 8}}},
        {.situacao = "record that moves with another total: given up at once, not at 10 minutes",
         .localPresente = true,
         .outros = [](SistemaMemoria& s) {
             s.travas[kTrava] = {0, std::uint64_t{1} << 62};
             s.aoPausar = [&s] { ++s.travas[kTrava].copiados; };
         },
         .copia = true, .esperou = 0ms, .progresso = std::vector<Visto>{{0, 8}, {8, 8}}},
        {.situacao = "lock path is a folder: copied alone at once", .localPresente = true,
         .outros = [](SistemaMemoria& s) { s.CriarPasta(kTrava + L"\\"); }, .copia = true,
         .esperou = 0ms, .progresso = std::vector<Visto>{{0, 8}, {8, 8}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria sistema;
        sistema.Criar(L"C:\\Tessel\\config.txt", texto_config::Cabecalho());
        sistema.Criar(kOlvarServidor, "versao 2", kDepois);
        if (caso.localPresente)
            sistema.Criar(kOlvarLocal, "versao 1", kAntes);
        else
            sistema.CriarPasta(kLocal);
        caso.outros(sistema);
        AvisosAnotados avisos;

        AtualizarEIniciar(sistema, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});

        EXPECT_EQ(sistema.copias.size(), caso.copia ? 1u : 0u);
        EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 2");
        EXPECT_EQ(sistema.iniciados, std::vector<std::wstring>{L"\"C:\\Local\\Olvar.exe\""});
        EXPECT_EQ(avisos.mensagens, std::vector<std::wstring>{});
        EXPECT_EQ(sistema.relogio, caso.esperou);
        if (caso.progresso) {
            EXPECT_EQ(avisos.progresso, *caso.progresso);
        }
        // Its own lock is let go; a stuck holder's stays as it was.
        EXPECT_TRUE(!sistema.travas.contains(kTrava) || sistema.anotacoes.empty());
    }
}

// Whoever may write to the local folder can plant files under the names the launcher uses
// beside a module: the lock's and its leftovers'. A link or a second name of another file
// (a hard link) is neither truncated nor deleted, and the copy goes on at once without the
// lock. Wine 8 makes no symbolic links (CreateSymbolicLinkW reports success and makes
// nothing), so a planted symbolic link is shown here, on the in-memory system, which applies
// the check the Win32 backend makes through the opened handle (ArquivoComumDeUmNome); the
// hard links are shown under Wine too.
TEST(EsperaPelaTrava, NadaPlantadoNoLugarDaTravaOuDasSobrasETocado) {
    const struct Caso {
        const char* situacao;
        std::wstring nome;
        bool ligacao;
        unsigned nomes;
        bool fica;      // the planted file is there afterwards, as it was
        bool comTrava;  // the copy took the lock
    } casos[] = {
        {.situacao = "a symbolic link in the lock's place", .nome = kTrava, .ligacao = true,
         .nomes = 1, .fica = true, .comTrava = false},
        {.situacao = "another file's second name in the lock's place", .nome = kTrava,
         .ligacao = false, .nomes = 2, .fica = true, .comTrava = false},
        {.situacao = "a lock file left by a power cut: taken over, gone with its holder",
         .nome = kTrava, .ligacao = false, .nomes = 1, .fica = false, .comTrava = true},
        {.situacao = "a symbolic link named as a set-aside copy",
         .nome = kOlvarLocal + L".~0123.old", .ligacao = true, .nomes = 1, .fica = true,
         .comTrava = true},
        {.situacao = "another file's second name named as a temporary file",
         .nome = kOlvarLocal + L".~00FF.tmp", .ligacao = false, .nomes = 2, .fica = true,
         .comTrava = true},
        {.situacao = "a set-aside copy nobody runs: removed", .nome = kOlvarLocal + L".~0AB.old",
         .ligacao = false, .nomes = 1, .fica = false, .comTrava = true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria sistema;
        sistema.Criar(L"C:\\Tessel\\config.txt", texto_config::Cabecalho());
        sistema.Criar(kOlvarServidor, "versao 2", kDepois);
        sistema.Criar(kOlvarLocal, "versao 1", kAntes);
        SistemaMemoria::Arquivo& plantado = sistema.Criar(caso.nome, "dados de outro");
        plantado.ligacao = caso.ligacao;
        plantado.nomes = caso.nomes;
        AvisosAnotados avisos;

        AtualizarEIniciar(sistema, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});

        EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 2");
        EXPECT_EQ(sistema.relogio, 0ms) << "nobody waited";
        EXPECT_EQ(!sistema.anotacoes.empty(), caso.comTrava);
        const SistemaMemoria::Arquivo* depois = sistema.Achar(caso.nome);
        ASSERT_EQ(depois != nullptr, caso.fica);
        if (depois) {
            EXPECT_EQ(depois->conteudo, "dados de outro");
        }
    }
}

// A holder that records nothing for a long while (its server is slow to open the file): the
// waiting launcher's window still gets its turn at least every 100 ms on the wait's own
// clock, even when the looks at the lock are set further apart.
TEST(EsperaPelaTrava, QuemEsperaDeixaAJanelaAtenderACadaCemMs) {
    SistemaMemoria sistema;
    sistema.CriarPasta(kLocal);
    sistema.travas[kTrava] = {};
    std::vector<std::chrono::milliseconds> atendidas;
    const QuemEspera espera{8, {}, [&] { atendidas.push_back(sistema.relogio); }};

    const auto [trava, esperou] = EsperarATrava(sistema, sistema, kTrava, espera, {.pausa = 250ms});

    EXPECT_EQ(trava, nullptr);
    EXPECT_TRUE(esperou);
    EXPECT_EQ(sistema.relogio, 30s) << "the silent holder is given up as before";
    ASSERT_FALSE(atendidas.empty());
    EXPECT_EQ(atendidas.front(), 0ms);
    EXPECT_GE(atendidas.back(), 30s - 100ms);
    for (std::size_t i = 1; i < atendidas.size(); ++i)
        ASSERT_LE(atendidas[i] - atendidas[i - 1], 100ms) << "after " << atendidas[i - 1].count() << " ms";
}

TEST(EsperaPelaTrava, OCompanheiroTemATravaDele) {
    SistemaMemoria sistema;
    for (const std::wstring programa : {L"Quimbo.exe", L"QuimboPonte.exe"}) {
        sistema.Criar(kLocal + programa, "versao 1", kAntes);
        sistema.Criar(kServidor + programa, "versao 2", kDepois);
    }
    const std::wstring travaPonte = kLocal + L"QuimboPonte.exe.~trava";
    sistema.travas[travaPonte] = {};
    sistema.aoPausar = [&] { OutroTermina(sistema, L"QuimboPonte.exe"); };

    const ResultadoDoModulo resultado = AtualizarModulo(
        sistema, sistema, sistema, {.pastaLocal = kLocal, .pastaServidor = kServidor, .programa = L"Quimbo.exe"});

    EXPECT_EQ(resultado.estado, EstadoDoModulo::Atualizado);
    ASSERT_EQ(sistema.copias.size(), 1u) << "the companion came from the other launcher";
    EXPECT_EQ(sistema.copias[0].destino, kLocal + L"Quimbo.exe");
    EXPECT_TRUE(sistema.travas.empty());
}

// The holder's record is what the others see: the first and last figures always, and in
// between no more often than every 200 ms, not once per block.
TEST(EsperaPelaTrava, QuemCopiaAnotaOAndamentoComParcimonia) {
    SistemaMemoria sistema;
    sistema.Criar(kOlvarLocal, "versao 1", kAntes);
    sistema.Criar(kOlvarServidor, "versao 2", kDepois);
    sistema.blocoDeCopia = 1;
    AvisosAnotados avisos;
    avisos.aoProgredir = [&] { sistema.relogio += 100ms; };  // each block takes 100 ms

    AtualizarModulo(sistema, sistema, sistema, {.pastaLocal = kLocal,
                                                .pastaServidor = kServidor,
                                                .programa = L"Olvar.exe",
                                                .progresso = [&](const std::wstring& programa, std::uint64_t copiados,
                                                                 std::uint64_t total) {
                                                    avisos.Progresso(programa, copiados, total);
                                                }});

    EXPECT_EQ(avisos.progresso.size(), 9u);
    EXPECT_EQ(sistema.anotacoes, (std::vector<AndamentoDaCopia>{{0, 8}, {2, 8}, {4, 8}, {6, 8}, {8, 8}}));
    EXPECT_TRUE(sistema.travas.empty());
}

}  // namespace
