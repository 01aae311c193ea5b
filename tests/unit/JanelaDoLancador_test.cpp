// The launcher window on the headless backend: the refresh, sizes and position, the F-keys
// and their focus rule, launching, remote mode and the one-shot timer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "ValoresDePolitica.h"
#include "EventosGravados.h"
#include "comum/TextoConfig.h"
#include "platform/Escala.h"
#include "platform/headless/JanelasMemoria.h"
#include "platform/headless/SistemaMemoria.h"
#include "senha/ArquivoSenha.h"
#include "telas/DialogoDeSenha.h"
#include "telas/JanelaDeConfiguracao.h"
#include "telas/JanelaDoLancador.h"

namespace {

using enum ControleDoLancador;
using plataforma::AplicacaoMemoria;
using plataforma::FormularioMemoria;
using plataforma::SistemaMemoria;

// The launcher reads its configuration from this path. Tests reach the same in-memory file through
// sistema.Achar(kConfig) to append entries, replace its contents or make a read fail, then refresh
// to see what the window makes of it.
const std::wstring kConfig = L"C:\\Tessel\\config.txt";
// Function keys are counted from here: kF1 + 1 is F2 and belongs to button 2, so kF1 + n goes with
// BotaoDoModulo(n + 1).
constexpr int kF1 = plataforma::kTeclaF1;

using texto_config::Cabecalho;
using texto_config::Linhas;

// One visible module button reduced to what a user gets from it. The defaulted comparison lets a
// whole row of buttons be checked with one EXPECT_EQ, order included.
struct Botao {
    std::wstring legenda, programa;
    bool operator==(const Botao&) const = default;
    // GoogleTest uses this operator to show a Botao when a comparison fails. PrintToString is
    // needed because a narrow ostream has no way to insert a std::wstring.
    friend std::ostream& operator<<(std::ostream& os, const Botao& b) {
        return os << testing::PrintToString(b.legenda) << " starts " << testing::PrintToString(b.programa);
    }
};

// A launcher on an in-memory system, its window shown as at start-up.
struct Lancador {
    // The folder and the file go in before the window is built, because building it already
    // performs the first refresh. With nullopt there is a folder but no config.txt, which is a
    // different case from an empty file. Both hooks capture this, so a Lancador has to stay at the
    // address where it was built.
    explicit Lancador(std::optional<std::string> config) {
        sistema.CriarPasta(L"C:\\Tessel\\");
        if (config) sistema.Criar(kConfig, *config);
        // What the observed button shows as a program is started and after each report of a
        // copy's progress.
        sistema.aoIniciar = [this](const std::wstring&) {
            // observado is null until a test points it at a button, so launches in the other tests
            // record nothing here.
            if (observado) legendasAoIniciar.push_back(observado->Texto());
        };
        sistema.aoProgredir = [this] {
            if (observado) legendasNaCopia.push_back(observado->Texto());
        };
        // Built last: the constructor reads the files placed above, and the buttons can be checked
        // as soon as it returns.
        principal = std::make_unique<JanelaDoLancador>(aplicacao, sistema);
    }
    // The cast is to a reference, so a window that did not come from the in-memory backend would
    // end the test with std::bad_cast instead of giving a null pointer.
    FormularioMemoria& Janela() { return dynamic_cast<FormularioMemoria&>(principal->Janela()); }
    plataforma::ControleMemoria& Controle(ControleDoLancador id) { return Janela()[id]; }
    // Walks the seven slots in order and skips hidden buttons, so the result is the row as the
    // user sees it. The program is asked by slot number n, not by position in the result, which
    // keeps caption and program of the same slot together.
    std::vector<Botao> Botoes() {
        std::vector<Botao> botoes;
        for (int n = 1; n <= 7; ++n) {
            auto& b = Controle(BotaoDoModulo(n));
            if (b.Visivel()) botoes.push_back({b.Texto(), principal->ProgramaDaVaga(n)});
        }
        return botoes;
    }

    // The window works on these two objects for as long as it lives. Members are destroyed in
    // reverse order, so principal, declared after them, goes first; moving it above them would
    // leave it with destroyed objects during its own destruction.
    SistemaMemoria sistema;
    AplicacaoMemoria aplicacao;
    std::unique_ptr<JanelaDoLancador> principal;
    // Set by a test after construction and before the click; the two lists below then collect the
    // captions this control had at each hook call.
    plataforma::Controle* observado = nullptr;
    std::vector<std::wstring> legendasAoIniciar;
    std::vector<std::wstring> legendasNaCopia;
};

// A config of std::nullopt means that config.txt does not exist, and botoes is the expected row
// from left to right.
struct CasoAtualizacao {
    const char* situacao;
    std::optional<std::string> config;
    std::vector<Botao> botoes;
};

// Runs each configuration through a fresh launcher, so nothing from one case can be carried into
// the next. Only the refresh made by the constructor is involved.
TEST(AtualizacaoDaTela, BotoesSaemDasEntradasDoArquivo) {
    const std::vector<CasoAtualizacao> casos = {
        {"no config.txt", std::nullopt, {}},
        {"only the two folder lines", "C:\\Local\\\r\n\\\\srv\\mod\\\r\n", {}},
        // Which lines make which buttons is the entry reader's (EntradasConfig_test.cpp); here,
        // that the window shows them in order, each starting its program.
        {"captions and programs in the order of the entries",
         Cabecalho() + Linhas({"Olvar.exe", "Vendas e Estoque", "Desconhecido.exe", "Bemtel.exe", "", "Hevrin.exe",
                               "Gest\xE3o"}),
         {{L"Vendas e Estoque", L"Olvar.exe"}, {L"Bemtel", L"Tarvo.exe"}, {L"Gestão", L"Hevrin.exe"}}},
        {"eight and nine entries: seven buttons",
         Cabecalho() + Linhas({"Tarvo.exe", "", "Olvar.exe", "", "Lumar.exe", "", "Fidrix.exe", "",
                               "Sendaria.exe", "", "Carmex.exe", "", "Zelnor.exe", "", "Rotvel.exe", "",
                               "Hevrin.exe", "", "Quimbo.exe", ""}),
         {{L"Tarvo", L"Tarvo.exe"}, {L"Olvar", L"Olvar.exe"}, {L"Lumar", L"Lumar.exe"},
          {L"Fidrix", L"Fidrix.exe"}, {L"Sendária", L"Sendaria.exe"}, {L"Carmex", L"Carmex.exe"},
          {L"Zelnor", L"Zelnor.exe"}}},
    };
    for (const CasoAtualizacao& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Lancador l(caso.config);
        EXPECT_EQ(l.Botoes(), caso.botoes);
        // Checked in each case, including those without a single button: the refresh hides and
        // shows the buttons, but the labels of the seven keys stay.
        for (int n = 1; n <= 7; ++n) {
            EXPECT_TRUE(l.Controle(TeclaDoModulo(n)).Visivel()) << "F-key labels never hide";
        }
        // Configurar starts hidden and is brought up by a double click, as
        // DuploCliqueMostraConfigurar checks.
        EXPECT_FALSE(l.Controle(Configurar).Visivel());
        EXPECT_FALSE(l.Controle(AtualizaTela).Visivel());
    }
}

// Goes from no entries to nine, on an even and an odd screen width, and compares window and bottom
// buttons with the tables below.
TEST(AtualizacaoDaTela, TamanhoEPosicaoPorQuantidadeDeBotoes) {
    // An eighth and a ninth entry get no button: the window stays as wide as for seven.
    const char* modulos[] = {"Tarvo.exe",  "Olvar.exe",  "Lumar.exe",  "Fidrix.exe", "Sendaria.exe",
                             "Carmex.exe", "Zelnor.exe", "Rotvel.exe", "Hevrin.exe"};
    // Indexed by the number of visible buttons. Index 0 holds the same 805 as index 7: without
    // modules the window takes its full width. The steps are uneven (116, 116, 106, 112, 112,
    // 113), so a formula with a constant step would not reproduce the widths.
    const int larguras[] = {805, 130, 246, 362, 468, 580, 692, 805};
    // Width of Sair and of Configurar, indexed in the same way. From one button on it grows by 112
    // for each further button, and with no buttons it is again the full 776.
    const int inferiores[] = {776, 104, 216, 328, 440, 552, 664, 776};
    for (int quantos = 0; quantos <= 9; ++quantos) {
        SCOPED_TRACE(quantos);
        // Keeps the index within the tables: with 8 or 9 entries the window is expected to look as
        // it does with 7.
        const int botoes = std::min(quantos, 7);
        std::string config = Cabecalho();
        // An entry takes two lines, the program and its caption. The caption line is left empty
        // here but must still be present, or the next program would be read as a caption.
        for (int i = 0; i < quantos; ++i) config += std::string(modulos[i]) + "\r\n\r\n";
        for (const int larguraTela : {1024, 1023}) {
            Lancador l(config);
            // The constructor has already placed the window for the earlier screen width, so the
            // refresh has to run again to centre it for this one.
            l.aplicacao.larguraTela = larguraTela;
            l.principal->AtualizarTela();
            EXPECT_EQ(l.Botoes().size(), static_cast<std::size_t>(botoes));
            const plataforma::Retangulo limites = l.Janela().Limites();
            EXPECT_EQ(limites.largura, larguras[botoes]);
            EXPECT_EQ(limites.altura, 185);
            // The two halves are truncated separately. With a 1024 screen and an 805 window that
            // is 512 - 402 = 110, while (1024 - 805) / 2 would give 109; with 1023 it is 511 - 402
            // = 109.
            EXPECT_EQ(limites.esquerda, larguraTela / 2 - larguras[botoes] / 2);
            EXPECT_EQ(limites.topo, 200);
            EXPECT_EQ(l.Controle(Sair).Largura(), inferiores[botoes]);
            EXPECT_EQ(l.Controle(Configurar).Largura(), inferiores[botoes]);
        }
    }
}

// The refresh gives the window's sizes at 100 %; on a scaled screen the window layer makes
// them physical: the client area scaled inside that scale's frame, the buttons and fonts
// scaled, the handler's numbers unchanged.
TEST(AtualizacaoDaTela, NumaTelaAmpliadaOsTamanhosEscalamComADpi) {
    using plataforma::Escalar;
    const char* modulos[] = {"Tarvo.exe", "Olvar.exe", "Lumar.exe", "Fidrix.exe",
                             "Sendaria.exe", "Carmex.exe", "Zelnor.exe"};
    struct Caso {
        int quantos, largura, inferior;
    };
    // One, four and seven buttons, with the same widths as in the tables of the test above, so
    // that both tests have to be changed together if the layout changes.
    const Caso casos[] = {{.quantos = 1, .largura = 130, .inferior = 104},
                          {.quantos = 4, .largura = 468, .inferior = 440},
                          {.quantos = 7, .largura = 805, .inferior = 776}};
    for (const int dpi : {120, 144, 192}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << dpi << " DPI, " << c.quantos << " modules");
            std::string config = Cabecalho();
            for (int i = 0; i < c.quantos; ++i) config += std::string(modulos[i]) + "\r\n\r\n";
            Lancador l(config);
            // The scale is changed on a window that already exists, and the refresh that follows
            // sets its sizes under the new scale.
            l.Janela().MudarDpi(dpi);
            l.principal->AtualizarTela();
            const int lado = Escalar(FormularioMemoria::kBordaLateral, dpi);
            const plataforma::Retangulo tela = l.Janela().LimitesNaTela();
            // The border is taken off, the client width scaled, and the scaled border added back
            // on both sides. Scaling the whole width in one step could differ by rounding from
            // scaling the parts.
            EXPECT_EQ(tela.largura, Escalar(c.largura - 2 * FormularioMemoria::kBordaLateral, dpi) + 2 * lado);
            EXPECT_EQ(l.Janela().ClienteNaTela().altura,
                      Escalar(185 - FormularioMemoria::kBordaTopo - FormularioMemoria::kBordaBase, dpi));
            // Whatever the scale, the width read back here is the unscaled one, for example 130
            // with one module at 192 DPI.
            EXPECT_EQ(l.Janela().Limites().largura, c.largura) << "the handler's units";
            EXPECT_EQ(l.Controle(Sair).LimitesNaTela().largura, Escalar(c.inferior, dpi));
            // The first button's rectangle at 100 % is left 9, top 12, width 105 and height 73;
            // position and size are scaled alike.
            EXPECT_EQ(l.Controle(BotaoModulo1).LimitesNaTela(),
                      Escalar(plataforma::Retangulo{9, 12, 105, 73}, dpi));
            // Integer division drops the fraction: 13 becomes 16 at 120 DPI (16.25), 19 at 144 DPI
            // (19.5) and 26 at 192 DPI.
            EXPECT_EQ(l.Controle(TeclaF1).FonteNaTela().altura, 13 * dpi / 96);
        }
    }
}

// The window's monitor may have another scale than the system's, which windows are created at
// (the scale changed since logon, or a second monitor): the centre is worked out in the
// window's own scale, so that the window sits in the middle of the screen's pixels.
TEST(AtualizacaoDaTela, CentradaNaTelaNaEscalaDaJanela) {
    using plataforma::Escalar;
    const char* modulos[] = {"Tarvo.exe", "Olvar.exe", "Lumar.exe", "Fidrix.exe",
                             "Sendaria.exe", "Carmex.exe", "Zelnor.exe"};
    // The screen's width is given in physical pixels, so it does not change with the window's DPI;
    // the middle is at 960 in each case.
    constexpr int kTelaEmPixels = 1920;
    for (const int dpi : {96, 120, 144, 192}) {
        for (const int quantos : {1, 7}) {
            SCOPED_TRACE(testing::Message() << "window at " << dpi << " DPI, " << quantos << " modules");
            std::string config = Cabecalho();
            for (int i = 0; i < quantos; ++i) config += std::string(modulos[i]) + "\r\n\r\n";
            Lancador l(config);
            l.aplicacao.larguraTela = kTelaEmPixels;
            l.Janela().MudarDpi(dpi);
            l.principal->AtualizarTela();
            const plataforma::Retangulo tela = l.Janela().LimitesNaTela();
            // The centre is allowed to be 2 pixels off, because halving and scaling each round. At
            // 96 DPI with seven modules it is exact: the left edge is 960 - 402 = 558, and 558 +
            // 402 = 960.
            EXPECT_NEAR(tela.esquerda + tela.largura / 2, kTelaEmPixels / 2, 2);
            EXPECT_EQ(tela.topo, Escalar(200, dpi));
        }
    }
}

// Both switches are on only for the exact text TRUE. Other letter case, a trailing space, 1 and an
// empty line count as off. The remote switch also picks the caption of the bottom button, Logoff
// when on and Sair when off.
TEST(AtualizacaoDaTela, ChavesDoArquivo) {
    const struct {
        const char *remoto, *rest;  // lines 3 and 4 of config.txt
        bool conexaoRemota, roteadorRest;
        const wchar_t* inferior;  // the bottom button's caption
    } casos[] = {
        {.remoto = "TRUE", .rest = "TRUE", .conexaoRemota = true, .roteadorRest = true,
         .inferior = L"Logoff"},
        {.remoto = "FALSE", .rest = "FALSE", .conexaoRemota = false, .roteadorRest = false,
         .inferior = L"Sair"},
        {.remoto = "true", .rest = "True", .conexaoRemota = false, .roteadorRest = false,
         .inferior = L"Sair"},
        {.remoto = "TRUE ", .rest = "1", .conexaoRemota = false, .roteadorRest = false,
         .inferior = L"Sair"},
        {.remoto = "", .rest = "", .conexaoRemota = false, .roteadorRest = false,
         .inferior = L"Sair"},
    };
    for (const auto& [remoto, rest, conexaoRemota, roteadorRest, inferior] : casos) {
        SCOPED_TRACE(std::string(remoto) + "/" + rest);
        Lancador l(Cabecalho(remoto, rest));
        EXPECT_EQ(l.principal->ConexaoRemota(), conexaoRemota);
        EXPECT_EQ(l.principal->RoteadorRest(), roteadorRest);
        EXPECT_EQ(l.Controle(Sair).Texto(), inferior);
    }
}

// The first refresh turns both switches on; then the file disappears and a second refresh runs. A
// missing file must not reset the switches to off, and the caption has to keep agreeing with the
// remote switch. The width is the one for a window without buttons.
TEST(AtualizacaoDaTela, SemArquivoAsChavesFicamComoEstavam) {
    Lancador l(Cabecalho("TRUE", "TRUE"));
    l.sistema.arquivos.erase(kConfig);
    l.principal->AtualizarTela();
    EXPECT_TRUE(l.principal->ConexaoRemota());
    EXPECT_TRUE(l.principal->RoteadorRest());
    EXPECT_EQ(l.Controle(Sair).Texto(), L"Logoff");
    EXPECT_EQ(l.Janela().Limites().largura, 805);
}

// A read that fails halfway must not leave a half-built row: even when the first entry was already
// read, no button is shown. Position, size and caption stay from the last good refresh, and the
// error is reported in a single message.
TEST(AtualizacaoDaTela, ArquivoIlegivelMostraOErroEDeixaAJanelaComoEstava) {
    const std::string umaEntrada = Cabecalho("TRUE") + Linhas({"Olvar.exe", ""});
    // The error comes at the start, or among the entries once a button could have been placed.
    for (const std::size_t falhaApos : {std::size_t{0}, umaEntrada.size()}) {
        SCOPED_TRACE(falhaApos);
        Lancador l(umaEntrada + Linhas({"Lumar.exe", ""}));
        // Taken while two buttons are shown, so these limits differ from those of an empty window
        // and would reveal a resize made before the failure.
        const plataforma::Retangulo antes = l.Janela().Limites();
        l.sistema.Achar(kConfig)->falhaAoLerApos = falhaApos;

        // The failure is set after the window opened normally, and the timer's refresh is the one
        // that meets it.
        l.Controle(Temporizador).Disparar();

        ASSERT_EQ(l.aplicacao.mensagens.size(), 1u);
        EXPECT_EQ(l.aplicacao.mensagens[0].icone, plataforma::Icone::Erro);
        EXPECT_FALSE(l.aplicacao.mensagens[0].texto.empty());
        EXPECT_TRUE(l.Botoes().empty()) << "the module buttons stay hidden";
        EXPECT_EQ(l.Janela().Limites(), antes);
        // The caption comes from the TRUE read by the constructor, as the failing refresh gets no
        // say in it.
        EXPECT_EQ(l.Controle(Sair).Texto(), L"Logoff");
        EXPECT_FALSE(l.Janela().Fechado());
    }
}

// Builds its objects by hand because the read error must be in place before the window's
// constructor runs, which Lancador gives no chance to do. An unreadable file is reported, but the
// window still has to open.
TEST(AtualizacaoDaTela, ArquivoIlegivelNaAberturaMostraOErroEAbreAJanela) {
    SistemaMemoria sistema;
    sistema.Criar(kConfig, Cabecalho() + Linhas({"Olvar.exe", ""})).falhaAoLerApos = 0;
    AplicacaoMemoria aplicacao;
    JanelaDoLancador principal(aplicacao, sistema);

    ASSERT_EQ(aplicacao.mensagens.size(), 1u);
    EXPECT_EQ(aplicacao.mensagens[0].icone, plataforma::Icone::Erro);
    EXPECT_TRUE(principal.Janela().Visivel());
    // Once the file reads again, the timer's refresh brings the buttons.
    sistema.Achar(kConfig)->falhaAoLerApos.reset();
    // The timer must still be waiting after the failed first refresh, otherwise the user would
    // have no buttons until the next start.
    dynamic_cast<FormularioMemoria&>(principal.Janela())[Temporizador].Disparar();
    EXPECT_TRUE(principal.Janela()[BotaoModulo1].Visivel());
}

// Changes the file twice and fires the timer after each change. Just the first change may reach
// the window.
TEST(AtualizacaoDaTela, TemporizadorAtualizaUmaVezSo) {
    Lancador l(Cabecalho());
    l.sistema.Achar(kConfig)->conteudo += Linhas({"Olvar.exe", ""});
    EXPECT_TRUE(l.Botoes().empty());
    // Disparar tells whether the timer was running: true this time, false once it has done its
    // single refresh.
    EXPECT_TRUE(l.Controle(Temporizador).Disparar());
    EXPECT_EQ(l.Botoes(), (std::vector<Botao>{{L"Olvar", L"Olvar.exe"}}));
    l.sistema.Achar(kConfig)->conteudo += Linhas({"Lumar.exe", ""});
    EXPECT_FALSE(l.Controle(Temporizador).Disparar()) << "the timer must not tick a second time";
    EXPECT_EQ(l.Botoes().size(), 1u);
}

// The panel is a separate control with its own double click, so both places are tried, each on a
// new launcher.
TEST(JanelaDoLancador, DuploCliqueMostraConfigurar) {
    for (const bool noPainel : {false, true}) {
        Lancador l(Cabecalho());
        if (noPainel) {
            l.Controle(Painel).DuploClicar();
        } else {
            l.Janela().DuploClicar();
        }
        EXPECT_TRUE(l.Controle(Configurar).Visivel()) << (noPainel ? "panel" : "window");
    }
}

// Three buttons are visible, so F1 to F3 start a program. F4 and F7 belong to slots without a
// visible button, and the last two codes lie just outside F1 to F7; those four must start nothing
// and leave the window open.
TEST(LancamentoPelaJanela, TeclasF1AF7SegundoOsBotoesVisiveis) {
    const std::string tres = Cabecalho() + Linhas({"Olvar.exe", "", "Fidrix.exe", "", "Lumar.exe", ""});
    const std::vector<std::pair<int, std::vector<std::wstring>>> casos = {
        {kF1, {L"\"C:\\Local\\Olvar.exe\""}},
        {kF1 + 1, {L"\"C:\\Local\\Fidrix.exe\""}},
        {kF1 + 2, {L"\"C:\\Local\\Lumar.exe\""}},
        {kF1 + 3, {}},
        {kF1 + 6, {}},
        {kF1 + 7, {}},   // F8
        {kF1 - 1, {}},   // not an F-key
    };
    for (const auto& [tecla, iniciados] : casos) {
        SCOPED_TRACE(tecla);
        Lancador l(tres);
        for (const char* nome : {"Olvar.exe", "Fidrix.exe", "Lumar.exe"}) {
            // Widens the name character by character, which is right for these names because they
            // are plain ASCII.
            const std::wstring w(nome, nome + std::strlen(nome));
            // Each program exists both in the local folder and on the server, the two folders
            // given by the header of config.txt.
            l.sistema.Criar(L"C:\\Local\\" + w);
            l.sistema.Criar(L"\\\\srv\\mod\\" + w);
        }
        // The keys depend on this: the window itself must have the focus, as the next test shows
        // with the focus on a button.
        EXPECT_TRUE(l.Janela().FocoNoFormulario());
        l.Janela().PressionarTecla(tecla);
        EXPECT_EQ(l.sistema.iniciados, iniciados);
        // Remote mode is off here, so a start closes the launcher; a key without a module must
        // not.
        EXPECT_EQ(l.Janela().Fechado(), !iniciados.empty()) << "the launcher closes after a start";
    }
}

// Presses the same key, F2, twice: first with the focus on a button, where it must not reach the
// window, then after a refresh has given the focus back, where it starts the second module.
TEST(LancamentoPelaJanela, TeclaNaoChegaEnquantoUmBotaoTemOFoco) {
    Lancador l(Cabecalho("TRUE") + Linhas({"Olvar.exe", "", "Fidrix.exe", ""}));
    l.sistema.Criar(L"C:\\Local\\Fidrix.exe");
    l.sistema.Criar(L"\\\\srv\\mod\\Fidrix.exe");

    // Re-activating the window puts the focus on its first button.
    l.Janela().Desativar();
    l.Janela().Ativar();
    EXPECT_FALSE(l.Janela().FocoNoFormulario());
    EXPECT_FALSE(l.Janela().PressionarTecla(kF1 + 1));
    EXPECT_TRUE(l.sistema.iniciados.empty());

    // The refresh hides the buttons, and with them the focus goes back to the window.
    l.Controle(Temporizador).Disparar();
    EXPECT_TRUE(l.Janela().FocoNoFormulario());
    EXPECT_TRUE(l.Janela().PressionarTecla(kF1 + 1));
    EXPECT_EQ(l.sistema.iniciados, std::vector<std::wstring>{L"\"C:\\Local\\Fidrix.exe\""});
}

// The caption changes for the duration of the launch and then goes back to the module's own. In
// local mode the window closes afterwards, while in remote mode it stays open for further
// launches.
TEST(LancamentoPelaJanela, CliqueMostraAcessandoERestauraALegenda) {
    for (const bool remoto : {false, true}) {
        SCOPED_TRACE(remoto ? "remote" : "local");
        Lancador l(Cabecalho(remoto ? "TRUE" : "FALSE") + Linhas({"Olvar.exe", "Vendas", "Zelnor.exe", "Fiscal"}));
        l.sistema.Criar(L"C:\\Local\\Zelnor.exe");
        l.sistema.Criar(L"\\\\srv\\mod\\Zelnor.exe");
        // The parameters are appended right behind the quoted path, so the space that separates
        // them has to be part of the value.
        l.principal->parametros = L" -empresa";

        auto& botao = l.Controle(BotaoModulo2);
        l.observado = &botao;
        // The count is taken before the click because earlier steps may already have processed
        // messages; only the difference belongs to this launch.
        const int processamentosAntes = l.aplicacao.processamentos;

        botao.Clicar();

        // Exactly one entry: one program was started, and the button already showed the waiting
        // text at that moment.
        EXPECT_EQ(l.legendasAoIniciar, std::vector<std::wstring>{kAcessando});
        EXPECT_EQ(l.sistema.iniciados, std::vector<std::wstring>{L"\"C:\\Local\\Zelnor.exe\" -empresa"});
        EXPECT_EQ(botao.Texto(), L"Fiscal");
        EXPECT_GE(l.aplicacao.processamentos - processamentosAntes, 2) << "the caption must be painted";
        EXPECT_EQ(l.Janela().Fechado(), !remoto);
        EXPECT_EQ(l.Botoes().size(), 2u);
    }
}

}  // namespace

namespace {

// One press of the bottom button. fecha set means the window closes; otherwise the session is
// ended, the application terminates and the privilege listed in privilegios has been requested.
struct CasoSaida {
    const char* situacao;
    const char* remoto;                         // line 3 of config.txt
    std::optional<std::wstring> legendaPosta;  // caption set after the refresh, if any
    bool privilegioNegado = false;
    // Expected:
    bool fecha;  // the window closes (no log-off)
    std::vector<std::wstring> privilegios;
};

// The button acts on the caption it has when clicked, compared exactly: "sair" in lower case
// counts as a log-off. The switch matters only because the refresh derives the caption from it.
TEST(BotaoDeSaida, BotaoInferiorDecidePelaLegenda) {
    const std::vector<std::wstring> desligar{L"SeShutdownPrivilege"};
    const std::vector<CasoSaida> casos = {
        {.situacao = "Sair closes the launcher", .remoto = "FALSE", .legendaPosta = std::nullopt,
         .fecha = true, .privilegios = {}},
        {.situacao = "Logoff ends the session", .remoto = "TRUE", .legendaPosta = std::nullopt,
         .fecha = false, .privilegios = desligar},
        {.situacao = "the caption decides, not the switch: Sair", .remoto = "TRUE",
         .legendaPosta = L"Sair", .fecha = true, .privilegios = {}},
        {.situacao = "the caption decides, not the switch: Logoff", .remoto = "FALSE",
         .legendaPosta = L"Logoff", .fecha = false, .privilegios = desligar},
        {.situacao = "any caption but Sair ends the session", .remoto = "FALSE",
         .legendaPosta = L"sair", .fecha = false, .privilegios = desligar},
        {.situacao = "a refused privilege still asks for the log-off", .remoto = "TRUE",
         .legendaPosta = std::nullopt, .privilegioNegado = true, .fecha = false,
         .privilegios = desligar},
    };
    for (const CasoSaida& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Lancador l(Cabecalho(caso.remoto));
        l.sistema.privilegioNegado = caso.privilegioNegado;
        // Replaced after the constructor's refresh, so caption and remote switch can contradict
        // each other; a refresh after this line would undo it.
        if (caso.legendaPosta) l.Controle(Sair).Texto(*caso.legendaPosta);

        l.Controle(Sair).Clicar();

        EXPECT_EQ(l.Janela().Fechado(), caso.fecha);
        EXPECT_EQ(l.aplicacao.terminado, !caso.fecha) << "a log-off terminates the application";
        EXPECT_EQ(l.sistema.privilegiosPedidos, caso.privilegios);
        // A log-off is requested once even when the privilege was refused, and not at all when the
        // window merely closes.
        EXPECT_EQ(l.sistema.sessoesEncerradas, caso.fecha ? 0 : 1);
        EXPECT_TRUE(l.aplicacao.mensagens.empty()) << "exit reports nothing";
    }
}

// One attempt to open the settings. roteiro plays the user inside the password dialog, recusa
// tells whether the attempt is refused, and eventos lists the expected event log entries in order.
struct CasoConfigurar {
    const char* situacao;
    std::optional<std::string> arquivoSenha;  // contents of Zarpar.senha; none: no file
    std::function<void(FormularioMemoria&)> roteiro;
    bool recusa;
    std::vector<eventos::IdDoEvento> eventos;  // a refused password is told, never itself
};

const std::wstring kArquivoSenha = L"C:\\Tessel\\Zarpar.senha";

// Builds a real password record and serialises it as the file's contents, so the dialog has to
// parse and check it as it would a stored one. The iteration count is kIteracoesMinimas.
std::string SenhaGuardada(const wchar_t* senha) {
    return senha::SerializarRegistro(senha::CriarRegistro(senha, senha::kIteracoesMinimas));
}

std::function<void(FormularioMemoria&)> DigitarEConfirmar(const wchar_t* texto) {
    // The lambda keeps the pointer, not a copy of the text, so the text must outlive the returned
    // function. The string literals passed in this file do.
    return [texto](FormularioMemoria& d) {
        d[ControleDoDialogoDeSenha::Senha].Texto(texto);
        d.PressionarTecla(plataforma::kTeclaEnter);
    };
}

// Only the matching password leads to the settings window. The comparison is case-sensitive, and a
// missing or truncated file refuses whatever is typed, even an empty password against no file. Esc
// is refused with the same message but leaves no event, because no password was submitted.
TEST(Configurar, SoASenhaGuardadaAbreAsConfiguracoes) {
    using enum eventos::IdDoEvento;
    const std::string guardada = SenhaGuardada(L"segredo");
    const std::vector<CasoConfigurar> casos = {
        {.situacao = "the stored password", .arquivoSenha = guardada,
         .roteiro = DigitarEConfirmar(L"segredo"), .recusa = false, .eventos = {ConfiguracaoGravada}},
        {.situacao = "a wrong password", .arquivoSenha = guardada,
         .roteiro = DigitarEConfirmar(L"Segredo"), .recusa = true, .eventos = {SenhaIncorreta}},
        {.situacao = "Esc", .arquivoSenha = guardada,
         .roteiro = [](FormularioMemoria& d) {
             d[ControleDoDialogoDeSenha::Senha].Texto(L"segredo");
             d.PressionarTecla(plataforma::kTeclaEsc);
         },
         .recusa = true, .eventos = {}},
        {.situacao = "no password file: never open", .arquivoSenha = std::nullopt,
         .roteiro = DigitarEConfirmar(L""), .recusa = true, .eventos = {SenhaIncorreta}},
        {.situacao = "a damaged password file", .arquivoSenha = guardada.substr(0, 40),
         .roteiro = DigitarEConfirmar(L"segredo"), .recusa = true, .eventos = {SenhaIncorreta}},
    };
    for (const CasoConfigurar& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Lancador l(Cabecalho());
        if (caso.arquivoSenha) l.sistema.Criar(kArquivoSenha, *caso.arquivoSenha);
        l.Janela().DuploClicar();
        // The scripts are used in the order they are queued, one for each modal run: the password
        // dialog first, then the settings window. They must be queued before the click, as the
        // modal runs happen inside it. After a refusal the second one is not used.
        l.aplicacao.AoMostrarModal(caso.roteiro);
        l.aplicacao.AoMostrarModal(
            [](FormularioMemoria& c) { c[ControleDaConfiguracao::Sair].Clicar(); });

        l.Controle(Configurar).Clicar();

        // Configurar hides itself again after use, whatever the outcome, so another double click
        // is needed to get it back.
        EXPECT_FALSE(l.Controle(Configurar).Visivel());
        const std::vector<std::wstring> semRecusa = {L"DialogoDeSenha", L"JanelaDeConfiguracao"};
        EXPECT_EQ(l.aplicacao.execucoesModais,
                  caso.recusa ? std::vector<std::wstring>{L"DialogoDeSenha"} : semRecusa);
        const std::vector<AplicacaoMemoria::Mensagem> recusa = {
            {kMsgSemPermissao, L"", plataforma::Icone::Erro, false}};
        EXPECT_EQ(l.aplicacao.mensagens,
                  caso.recusa ? recusa : std::vector<AplicacaoMemoria::Mensagem>{});
        // Looking up the class throws once no such form exists, which shows that the settings
        // window was destroyed, or was not created at all in the refused cases.
        EXPECT_THROW(l.aplicacao.FormularioDaClasse(L"JanelaDeConfiguracao"), std::out_of_range);
        std::vector<eventos::IdDoEvento> eventos;
        for (const eventos::Evento& e : Eventos(l.sistema)) {
            eventos.push_back(e.id);
            if (e.id == SenhaIncorreta) {
                // The event records that a password was refused, without any inserted text that
                // could reveal what was typed.
                EXPECT_TRUE(e.insercoes.empty());
            }
        }
        EXPECT_EQ(eventos, caso.eventos);
    }
}

// Adds a module in the settings window and saves it. The launcher must read the file again when
// that window ends, without waiting for the timer.
TEST(Configurar, OLancadorMostraOArquivoGravadoSemReiniciar) {
    Lancador l(Cabecalho());
    l.sistema.Criar(kArquivoSenha, SenhaGuardada(L"segredo"));
    l.aplicacao.AoMostrarModal(DigitarEConfirmar(L"segredo"));
    l.aplicacao.AoMostrarModal([&](FormularioMemoria& c) {
        EXPECT_EQ(c.Dono(), &l.Janela()) << "owned by the launcher window";
        // Selects the module before giving it a caption; Gravar then writes both to config.txt.
        c[ControleDaConfiguracao::Olvar].Clicar();
        c[ControleDaConfiguracao::LegendaOlvar].Texto(L"Vendas");
        c[ControleDaConfiguracao::Gravar].Clicar();
    });
    l.Janela().DuploClicar();
    l.Controle(Configurar).Clicar();

    EXPECT_EQ(l.Botoes(), (std::vector<Botao>{{L"Vendas", L"Olvar.exe"}}));
    // The width for one button: the refresh after the save resized the window, which was 805 wide
    // without modules, as well as filling in the button.
    EXPECT_EQ(l.Janela().Limites().largura, 130);
    EXPECT_THROW(l.aplicacao.FormularioDaClasse(L"JanelaDeConfiguracao"), std::out_of_range);
}

// The modal run ends by an exception, which must still reach the caller of Clicar. On its way out
// the settings window has to be destroyed and the launcher refreshed, and the module added
// meanwhile proves that the file was read again.
TEST(Configurar, UmErroNaJanelaAindaADestroiEAtualizaOLancador) {
    Lancador l(Cabecalho());
    l.sistema.Criar(kArquivoSenha, SenhaGuardada(L"segredo"));
    l.aplicacao.AoMostrarModal(DigitarEConfirmar(L"segredo"));
    l.aplicacao.AoMostrarModal([&](FormularioMemoria&) {
        // Meanwhile someone else adds a module, then the modal run ends by an error.
        l.sistema.Achar(kConfig)->conteudo += Linhas({"Lumar.exe", ""});
        throw std::logic_error("interrompido");
    });
    l.Janela().DuploClicar();
    EXPECT_THROW(l.Controle(Configurar).Clicar(), std::logic_error);

    EXPECT_THROW(l.aplicacao.FormularioDaClasse(L"JanelaDeConfiguracao"), std::out_of_range);
    EXPECT_EQ(l.Botoes(), (std::vector<Botao>{{L"Lumar", L"Lumar.exe"}}));
}

// The local and the server file differ in contents and date, so the launch copies first. The
// percentage is shown on the pressed button, and the caption returns at the end.
TEST(LancamentoPelaJanela, OBotaoMostraOProgressoDaCopia) {
    Lancador l(Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas"}));
    l.sistema.Criar(L"C:\\Local\\Olvar.exe", "velho", {2026, 1, 5, 8, 30, 0});
    l.sistema.Criar(L"\\\\srv\\mod\\Olvar.exe", "0123456789", {2026, 2, 9, 17, 4, 12});
    // With blocks of 3 bytes the 10-byte file is reported at 0, 3, 6, 9 and 10 bytes, which gives
    // the five percentages expected below.
    l.sistema.blocoDeCopia = 3;
    auto& botao = l.Controle(BotaoModulo1);
    l.observado = &botao;

    botao.Clicar();

    EXPECT_EQ(l.legendasNaCopia,
              (std::vector<std::wstring>{L"Acessando 0%", L"Acessando 30%", L"Acessando 60%",
                                         L"Acessando 90%", L"Acessando 100%"}));
    EXPECT_EQ(botao.Texto(), L"Vendas");
    EXPECT_EQ(l.sistema.iniciados.size(), 1u);
}

// The percentage must be worked out without multiplying the byte count by 100 in 64 bits. For 2^62
// bytes that product is 25 * 2^64, which wraps to 0 and would show 0%.
TEST(LancamentoPelaJanela, OProgressoDeUmArquivoEnormeNaoTransborda) {
    Lancador l(Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas"}));
    l.sistema.Criar(L"C:\\Local\\Olvar.exe", "velho", {2026, 1, 5, 8, 30, 0});
    l.sistema.Criar(L"\\\\srv\\mod\\Olvar.exe", "novo", {2026, 2, 9, 17, 4, 12});
    const std::uint64_t total = (std::uint64_t{1} << 62) + 1;
    // The middle report is one byte short of the total, so its exact share is just under 100 and
    // is cut to 99%; 100% may appear only when the copy is complete.
    l.sistema.progressoSimulado = {{0, total}, {std::uint64_t{1} << 62, total}, {total, total}};
    auto& botao = l.Controle(BotaoModulo1);
    l.observado = &botao;

    botao.Clicar();

    EXPECT_EQ(l.legendasNaCopia,
              (std::vector<std::wstring>{L"Acessando 0%", L"Acessando 99%", L"Acessando 100%"}));
}

// Another launcher holds the copy and records nothing (its server is slow to open the file):
// the window gets its turn before every pause of the wait, and no pause is longer than 100 ms.
TEST(LancamentoPelaJanela, EsperandoOutroLancadorAJanelaSegueAtendendo) {
    using namespace std::chrono_literals;
    Lancador l(Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas"}));
    l.sistema.Criar(L"C:\\Local\\Olvar.exe", "velho", {2026, 1, 5, 8, 30, 0});
    l.sistema.Criar(L"\\\\srv\\mod\\Olvar.exe", "novo", {2026, 2, 9, 17, 4, 12});
    // The lock exists, but its holder has recorded no progress, so the launcher has nothing to go
    // by except the time that passes.
    l.sistema.travas[L"C:\\Local\\Olvar.exe.~trava"] = {};
    int pausas = 0, pausasSemAtender = 0, atendidas = 0;
    std::chrono::milliseconds ultimaPausa{}, maiorPausa{};
    l.sistema.aoPausar = [&] {
        ++pausas;
        // An unchanged count means that no messages were processed since the previous pause, so
        // the window would have been frozen during that stretch.
        if (l.aplicacao.processamentos == atendidas) ++pausasSemAtender;
        atendidas = l.aplicacao.processamentos;
        // Measured on the simulated clock as the distance from one pause to the next; the longest
        // one is what limits how late the window can respond.
        maiorPausa = std::max(maiorPausa, l.sistema.relogio - ultimaPausa);
        ultimaPausa = l.sistema.relogio;
    };

    l.Controle(BotaoModulo1).Clicar();

    // The wait ends after 30 seconds of simulated time, and the module is then started all the
    // same, exactly once.
    EXPECT_EQ(l.sistema.relogio, 30s) << "the silent holder is given up as before";
    EXPECT_GT(pausas, 0);
    EXPECT_EQ(pausasSemAtender, 0);
    EXPECT_LE(maiorPausa, 100ms);
    EXPECT_EQ(l.sistema.iniciados.size(), 1u);
}

// While one launch is under way, clicks and keys for any module are ignored, not queued for later.
// Remote mode keeps the window open, so the same launcher can be used for the second launch at the
// end.
TEST(LancamentoPelaJanela, UmLancamentoPorVez) {
    Lancador l(Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas", "Fidrix.exe", ""}));
    for (const wchar_t* nome : {L"Olvar.exe", L"Fidrix.exe"}) {
        l.sistema.Criar(std::wstring(L"C:\\Local\\") + nome, "velho", {2026, 1, 5, 8, 30, 0});
        l.sistema.Criar(std::wstring(L"\\\\srv\\mod\\") + nome, "novo", {2026, 2, 9, 17, 4, 12});
    }
    // While the copy runs, an impatient user clicks again, clicks the other module, presses F2.
    bool impaciente = false;
    l.sistema.aoCopiar = [&] {
        // The hook can be called more than once, and the clicks below could lead back into it.
        // exchange sets the flag before they happen, so they are made a single time.
        if (std::exchange(impaciente, true)) return;
        l.Controle(BotaoModulo1).Clicar();
        l.Controle(BotaoModulo2).Clicar();
        l.Janela().PressionarTecla(kF1 + 1);
    };

    l.Controle(BotaoModulo1).Clicar();

    EXPECT_EQ(l.sistema.iniciados, std::vector<std::wstring>{L"\"C:\\Local\\Olvar.exe\""});
    EXPECT_EQ(l.sistema.copias.size(), 1u);
    EXPECT_EQ(l.Controle(BotaoModulo1).Texto(), L"Vendas");
    EXPECT_EQ(l.Controle(BotaoModulo2).Texto(), L"Fidrix");
    // Messages that were still waiting when the launch ended are thrown away once; otherwise a
    // click made during the copy could start a module after it.
    EXPECT_EQ(l.aplicacao.descartes, 1) << "input still queued from the launch is dropped";

    // Once it is over, the next launch goes ahead.
    l.sistema.aoCopiar = nullptr;
    // Fidrix still has its old local file, so this second launch goes through a copy as well; the
    // hook was removed above so that it does not interfere.
    l.Controle(BotaoModulo2).Clicar();
    EXPECT_EQ(l.sistema.iniciados.size(), 2u);
}

// The second click of a double click arrives at a button whose launch has already been handled.
// Remote mode matters here, as the window is still open to receive it.
TEST(LancamentoPelaJanela, DuploCliqueIniciaUmaVez) {
    Lancador l(Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas"}));
    l.sistema.Criar(L"C:\\Local\\Olvar.exe");
    l.sistema.Criar(L"\\\\srv\\mod\\Olvar.exe");

    l.Controle(BotaoModulo1).DuploClicar();

    EXPECT_EQ(l.sistema.iniciados, std::vector<std::wstring>{L"\"C:\\Local\\Olvar.exe\""});
    EXPECT_EQ(l.Controle(BotaoModulo1).Texto(), L"Vendas");
}

// The copy repaints the window, so the window answers meanwhile: neither the double click,
// nor "Configurar", nor the timer's refresh may open a dialog or rebuild the buttons under
// the launch (after a save the pressed button would get its caption back on another module).
TEST(LancamentoPelaJanela, DuranteACopiaNadaAbreDialogoNemRefazOsBotoes) {
    for (const bool configurarVisivel : {false, true}) {
        SCOPED_TRACE(configurarVisivel ? "Configurar shown before the launch" : "double click first");
        Lancador l(Cabecalho("TRUE") + Linhas({"Fidrix.exe", "", "Olvar.exe", "Vendas"}));
        l.sistema.Criar(kArquivoSenha, SenhaGuardada(L"segredo"));
        for (const wchar_t* nome : {L"Olvar.exe", L"Fidrix.exe"}) {
            l.sistema.Criar(std::wstring(L"C:\\Local\\") + nome, "velho", {2026, 1, 5, 8, 30, 0});
            l.sistema.Criar(std::wstring(L"\\\\srv\\mod\\") + nome, "novo", {2026, 2, 9, 17, 4, 12});
        }
        if (configurarVisivel) l.Janela().DuploClicar();
        // Should a dialog open, the password is right and the window saves at once.
        l.aplicacao.AoMostrarModal(DigitarEConfirmar(L"segredo"));
        l.aplicacao.AoMostrarModal(
            [](FormularioMemoria& c) { c[ControleDaConfiguracao::Gravar].Clicar(); });
        // A save writes the modules in catalogue order: Olvar comes first then.
        const std::string trocado = Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas", "Fidrix.exe", ""});
        bool durante = false;
        l.sistema.aoCopiar = [&] {
            // Lets the block run on the first call only, as in UmLancamentoPorVez.
            if (std::exchange(durante, true)) return;
            // With this order slot 1 would become Olvar while Fidrix is being launched from it. A
            // refresh at this point would let the launch write the caption Fidrix over the button
            // of Olvar.
            l.sistema.Achar(kConfig)->conteudo = trocado;  // someone reorders the modules
            l.Janela().DuploClicar();
            l.Controle(Configurar).Clicar();
            l.Controle(Temporizador).Disparar();
        };

        l.Controle(BotaoModulo1).Clicar();

        EXPECT_TRUE(l.aplicacao.execucoesModais.empty()) << "no dialog during the copy";
        EXPECT_EQ(l.Controle(Configurar).Visivel(), configurarVisivel);
        EXPECT_EQ(l.sistema.iniciados, std::vector<std::wstring>{L"\"C:\\Local\\Fidrix.exe\""});
        // Still the order read before the launch: the new contents of the file are not taken over
        // while the copy runs.
        EXPECT_EQ(l.Botoes(), (std::vector<Botao>{{L"Fidrix", L"Fidrix.exe"}, {L"Vendas", L"Olvar.exe"}}));
        // The one-shot refresh was not lost: the timer still runs and refreshes after the launch.
        EXPECT_TRUE(l.Controle(Temporizador).Disparar());
        EXPECT_EQ(l.Botoes(), (std::vector<Botao>{{L"Vendas", L"Olvar.exe"}, {L"Fidrix", L"Fidrix.exe"}}));
    }
}

// ----- settings from Group Policy -----

using valores_de_politica::Lista;

// Modules given by policy take the place of those in config.txt: the caption "Do arquivo" does not
// appear, and Olvar gets the policy's own caption. The folders still come from the file's header,
// as the started path shows.
TEST(PoliticasNaJanela, ModulosDaPoliticaDaoBotoesETeclas) {
    // Eight modules in the policy: seven buttons, as with config.txt's entries.
    Lancador l(Cabecalho() + Linhas({"Olvar.exe", "Do arquivo"}));
    l.sistema.politicasDoUsuario[L"Modulos"] =
        Lista({L"Fidrix.exe", L"Olvar.exe = Vendas", L"Lumar.exe", L"Carmex.exe", L"Zelnor.exe", L"Rotvel.exe",
               L"Hevrin.exe", L"Ervalo.exe"});
    // The policy was set after the constructor's refresh, so it takes another refresh for the
    // buttons to follow it.
    l.principal->AtualizarTela();
    const std::vector<Botao> botoes = l.Botoes();
    ASSERT_EQ(botoes.size(), 7u);
    EXPECT_EQ(botoes[0], (Botao{L"Fidrix", L"Fidrix.exe"}));
    EXPECT_EQ(botoes[1], (Botao{L"Vendas", L"Olvar.exe"}));
    // The seventh module fills the last slot; Ervalo, the eighth, gets no button.
    EXPECT_EQ(botoes[6], (Botao{L"Hévrin", L"Hevrin.exe"}));
    l.sistema.Criar(L"C:\\Local\\Olvar.exe");
    l.sistema.Criar(L"\\\\srv\\mod\\Olvar.exe");
    // F2 follows the order of the policy's list, where Olvar is second, although it is the first
    // entry in config.txt.
    l.Janela().PressionarTecla(kF1 + 1);
    EXPECT_EQ(l.sistema.iniciados, std::vector<std::wstring>{L"\"C:\\Local\\Olvar.exe\""});
}

// The value 1 keeps Configurar hidden after a double click, while 0 behaves as if the policy were
// not set.
TEST(PoliticasNaJanela, DesativarConfiguracaoEscondeConfigurar) {
    for (const std::uint32_t valor : {1u, 0u}) {
        Lancador l(Cabecalho());
        plataforma::ValorDePolitica v;
        v.tipo = plataforma::ValorDePolitica::Tipo::Numero;
        v.numero = valor;
        // Set after the window was built and with no refresh afterwards, so the double click
        // itself has to take the current value into account.
        l.sistema.politicasDaMaquina[L"DesativarConfiguracao"] = v;
        l.Janela().DuploClicar();
        EXPECT_EQ(l.Controle(Configurar).Visivel(), valor == 0) << valor;
    }
}

}  // namespace

