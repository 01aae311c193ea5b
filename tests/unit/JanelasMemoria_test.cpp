// The in-memory window layer: the focus and key rules, hidden controls, timers, modal runs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Falha.h"
#include "platform/headless/JanelasMemoria.h"

namespace plataforma {
namespace {

// The controls of every test window here; Nada is in none of them.
enum class ControleDeTeste {
    Painel, Rotulo, Rapido, Oculto, B1, B2, Marca, Relogio,  // the launcher-like window
    T, Curta, Longa, Fixa, Nada, B, P, G1, A, C,             // single-purpose windows
    Senha, Ok, Cancelar,                                     // the dialog
};
using enum ControleDeTeste;

// A control is named by its form's enum class, never by text or a bare number, so that a
// misspelt one does not compile.
static_assert(!std::is_convertible_v<const wchar_t*, IdControle>);
static_assert(!std::is_convertible_v<int, IdControle>);

// A launcher-like window: a panel holding two buttons, a hidden one, a speed button, a
// label and a check box; a timer on the form.
DefFormulario Janela() {
    DefFormulario d;
    d.classe = L"TTeste";
    d.titulo = L"Teste";
    d.larguraCliente = 300;
    d.alturaCliente = 100;
    d.fonte = {L"MS Sans Serif", 11, false};
    d.controles = {
        {.id = Painel, .tipo = TipoControle::Painel, .autoTamanho = true},
        {.id = Rotulo, .tipo = TipoControle::Rotulo, .pai = Painel, .esquerda = 5,
         .topo = 80, .texto = L"F1", .fonte = Fonte{L"Tahoma", 13, true}, .autoTamanho = true},
        {.id = Rapido, .tipo = TipoControle::BotaoRapido, .pai = Painel, .esquerda = 0,
         .topo = 0, .largura = 20, .altura = 20, .texto = L"..."},
        {.id = Oculto, .tipo = TipoControle::Botao, .pai = Painel, .esquerda = 250,
         .topo = 10, .largura = 40, .altura = 20, .visivel = false},
        {.id = B1, .tipo = TipoControle::Botao, .pai = Painel, .esquerda = 10,
         .topo = 10, .largura = 100, .altura = 60},
        {.id = B2, .tipo = TipoControle::Botao, .pai = Painel, .esquerda = 120,
         .topo = 10, .largura = 100, .altura = 60},
        {.id = Marca, .tipo = TipoControle::Marcacao, .esquerda = 10, .topo = 75,
         .largura = 60, .altura = 17, .texto = L"Opção"},
        {.id = Relogio, .tipo = TipoControle::Temporizador, .intervalo = 500},
    };
    return d;
}

class JanelaEmMemoria : public ::testing::Test {
protected:
    JanelaEmMemoria() {
        f.AoTeclaPressionada = [this](int tecla) { teclas.push_back(tecla); };
        for (const ControleDeTeste id : {B1, B2, Oculto, Rapido, Rotulo, Marca})
            f[id].AoClicar = [this, id] { cliques.push_back(id); };
    }

    AplicacaoMemoria app;
    std::unique_ptr<FormularioMemoria> formulario = app.Criar(Janela());
    FormularioMemoria& f = *formulario;
    std::vector<int> teclas;
    std::vector<ControleDeTeste> cliques;
};

TEST_F(JanelaEmMemoria, ControlesQueNaoTomamOFocoAoClicar) {
    f.Mostrar();
    for (const ControleDeTeste id : {Rapido, Rotulo}) {
        SCOPED_TRACE(static_cast<int>(id));
        f[id].Clicar();
        EXPECT_TRUE(f.FocoNoFormulario());
    }
    EXPECT_EQ(cliques, (std::vector<ControleDeTeste>{Rapido, Rotulo}));
}

TEST_F(JanelaEmMemoria, CliqueEmControleEscondidoOuDentroDeUmEscondidoNaoFazNada) {
    f.Mostrar();
    f[Oculto].Clicar();
    f[Painel].Visivel(false);
    f[B1].Clicar();
    f[B1].DuploClicar();
    EXPECT_TRUE(cliques.empty());
    EXPECT_TRUE(f.FocoNoFormulario());
}

// The focus rules of activation are contract tests, run against both backends; what the
// in-memory driver adds is that an inactive window takes no keys.
TEST_F(JanelaEmMemoria, JanelaInativaNaoRecebeTeclas) {
    f.Mostrar();
    f.Desativar();
    EXPECT_FALSE(f.FocoNoFormulario());
    EXPECT_FALSE(f.PressionarTecla(kTeclaF1));
    EXPECT_TRUE(teclas.empty());
}

TEST_F(JanelaEmMemoria, CadaAtivacaoRodaOTratadorDeAtivacao) {
    int ativacoes = 0;
    f.AoAtivar = [&] { ++ativacoes; };
    f.Mostrar();
    f.Ativar();  // already active: no event
    f.Desativar();
    f.Ativar();
    EXPECT_EQ(ativacoes, 2);
}

TEST_F(JanelaEmMemoria, TemporizadorSoBateEnquantoAtivo) {
    int tiques = 0;
    auto& relogio = f[Relogio];
    relogio.AoClicar = [&] {
        ++tiques;
        relogio.Ativo(false);  // one-shot
    };
    EXPECT_TRUE(relogio.Ativo());
    EXPECT_TRUE(relogio.Disparar());
    EXPECT_FALSE(relogio.Disparar());
    EXPECT_EQ(tiques, 1);
    relogio.Ativo(true);
    EXPECT_TRUE(relogio.Disparar());
    EXPECT_EQ(tiques, 2);
    // A click on a timer is not a tick.
    relogio.Ativo(true);
    relogio.Clicar();
    EXPECT_EQ(tiques, 2);
}

TEST(FormularioEmMemoria, TemporizadorSemIntervaloNuncaRoda) {
    AplicacaoMemoria app;
    DefFormulario d;
    d.controles = {{.id = T, .tipo = TipoControle::Temporizador}};
    auto f = app.Criar(d);
    auto& t = (*f)[T];
    EXPECT_FALSE(t.Ativo());
    EXPECT_FALSE(t.Disparar());
}

TEST_F(JanelaEmMemoria, DuploCliqueChegaAoFormularioEAoPainelEnquantoVisiveis) {
    int duplos = 0;
    f.AoDuploClique = [&] { ++duplos; };
    f[Painel].AoDuploClique = f.AoDuploClique;
    f.DuploClicar();  // not shown yet
    f.Mostrar();
    f.DuploClicar();
    f[Painel].DuploClicar();
    EXPECT_EQ(duplos, 2);
}

TEST_F(JanelaEmMemoria, CaixaDeMarcacaoAlternaETomaOFoco) {
    f.Mostrar();
    f[Marca].Clicar();
    EXPECT_TRUE(f[Marca].Marcado());
    EXPECT_TRUE(f[Marca].Focado());
    f.PressionarTecla(kTeclaEspaco);
    EXPECT_FALSE(f[Marca].Marcado());
    // Only check boxes and radio buttons hold a check.
    f[B1].Marcado(true);
    EXPECT_FALSE(f[B1].Marcado());
}

TEST_F(JanelaEmMemoria, TamanhoExternoSomaAMolduraEAutoajustadosSeguemOConteudo) {
    EXPECT_EQ(f.Limites().largura, 300 + 2 * FormularioMemoria::kBordaLateral);
    EXPECT_EQ(f.Limites().altura,
              100 + FormularioMemoria::kBordaTopo + FormularioMemoria::kBordaBase);
    f.Limites({7, 200, 130, 185});
    EXPECT_EQ(f.Limites(), (Retangulo{7, 200, 130, 185}));

    // "F1" in 13 px: two characters of 6 px, a line of 13 + 2.
    EXPECT_EQ(f[Rotulo].Limites(), (Retangulo{5, 80, 12, 15}));
    f[Rotulo].Texto(L"F10");
    EXPECT_EQ(f[Rotulo].Largura(), 18);
    // The panel ends at its farthest visible child: B2 (120 + 100) and the label (80 + 15).
    EXPECT_EQ(f[Painel].Limites(), (Retangulo{0, 0, 220, 95}));
    f[Oculto].Visivel(true);
    EXPECT_EQ(f[Painel].Largura(), 290);
    f[B2].Largura(200);
    f[Oculto].Visivel(false);
    EXPECT_EQ(f[Painel].Largura(), 320);
}

TEST(FormularioEmMemoria, CaixasEOpcoesAutoajustadasAlargamParaALegendaENuncaEncolhem) {
    AplicacaoMemoria app;
    DefFormulario d;
    d.fonte = {L"MS Sans Serif", 11, false};
    d.controles = {
        {.id = Curta, .tipo = TipoControle::Marcacao, .esquerda = 4, .topo = 2, .largura = 60,
         .altura = 14, .texto = L"Olvar", .autoTamanho = true},
        {.id = Longa, .tipo = TipoControle::Radio, .esquerda = 4, .topo = 20, .largura = 40,
         .altura = 10, .texto = L"Conexão Remota", .fonte = Fonte{L"", 16, false},
         .autoTamanho = true},
        {.id = Fixa, .tipo = TipoControle::Marcacao, .esquerda = 4, .topo = 40, .largura = 40,
         .altura = 14, .texto = L"Conexão Remota"},
    };
    auto f = app.Criar(d);
    constexpr int caixa = FormularioMemoria::kCaixaMarcacao;
    EXPECT_EQ((*f)[Curta].Limites(), (Retangulo{4, 2, 60, 14})) << "wide enough already";
    // 14 characters of 8 px in 16 px, a line of 16 + 3.
    EXPECT_EQ((*f)[Longa].Limites(), (Retangulo{4, 20, caixa + 14 * 8, 19}));
    (*f)[Longa].Texto(L"REST");
    EXPECT_EQ((*f)[Longa].Limites(), (Retangulo{4, 20, caixa + 4 * 8, 19}));
    EXPECT_EQ((*f)[Fixa].Limites(), (Retangulo{4, 40, 40, 14})) << "not auto-sized";
    (*f)[Longa].Posicionar(1, 60);
    EXPECT_EQ((*f)[Longa].Limites(), (Retangulo{1, 60, caixa + 4 * 8, 19})) << "moved, same size";
}

TEST_F(JanelaEmMemoria, TextoEMedidoNaFonteDoFormulario) {
    EXPECT_EQ(f.MedirTexto(L"ABCDEFGHIJ"), (Retangulo{0, 0, 50, 13}));
    EXPECT_EQ(f.MedirTexto(L""), (Retangulo{0, 0, 0, 13}));
}

TEST_F(JanelaEmMemoria, ErroDeEntradaESaidaNumTratadorEMostradoEAJanelaSegue) {
    f.Mostrar();
    f[B1].AoClicar = [] { throw ErroES("config.txt: acesso negado"); };
    f[B1].Clicar();
    ASSERT_EQ(app.mensagens.size(), 1u);
    EXPECT_EQ(app.mensagens[0], (AplicacaoMemoria::Mensagem{L"config.txt: acesso negado",
                                                            L"Zarpar", Icone::Erro, false}));
    f[B2].Clicar();
    EXPECT_EQ(cliques, std::vector<ControleDeTeste>{B2});
    // A test's own mistake is not swallowed.
    f[B1].AoClicar = [] { throw std::logic_error("bug"); };
    EXPECT_THROW(f[B1].Clicar(), std::logic_error);
}

TEST(FormularioEmMemoria, ControlesDesconhecidosEPaisListadosDepoisDosFilhosSaoRecusados) {
    AplicacaoMemoria app;
    auto f = app.CriarFormulario(Janela());
    EXPECT_THROW((*f)[Nada], std::out_of_range);
    // Another form's control of the same number is not one of these.
    enum class OutraJanela { Primeiro };
    static_assert(static_cast<int>(OutraJanela::Primeiro) == static_cast<int>(Painel));
    EXPECT_THROW((*f)[OutraJanela::Primeiro], std::out_of_range);
    EXPECT_NO_THROW((*f)[Painel]);
    DefFormulario d;
    d.controles = {{.id = B, .pai = P}, {.id = P, .tipo = TipoControle::Painel}};
    EXPECT_THROW(app.CriarFormulario(d), std::invalid_argument);
}

TEST(FormularioEmMemoria, BotoesDeOpcaoFormamUmGrupoPorPai) {
    AplicacaoMemoria app;
    DefFormulario d;
    d.controles = {
        {.id = G1, .tipo = TipoControle::Grupo},
        {.id = A, .tipo = TipoControle::Radio, .pai = G1},
        {.id = B, .tipo = TipoControle::Radio, .pai = G1},
        {.id = C, .tipo = TipoControle::Radio},
    };
    auto f = app.Criar(d);
    auto& j = *f;
    j.Mostrar();
    j[C].Marcado(true);
    j[A].Clicar();
    j[B].Clicar();
    EXPECT_FALSE(j[A].Marcado());
    EXPECT_TRUE(j[B].Marcado());
    EXPECT_TRUE(j[C].Marcado());
    j[A].Marcado(true);
    EXPECT_FALSE(j[B].Marcado());
}

// A password-style dialog over the launcher-like window.
class DialogoModal : public JanelaEmMemoria {
protected:
    DialogoModal() {
        f.Mostrar();
        DefFormulario d;
        d.classe = L"TDialogo";
        d.borda = Borda::Dialogo;
        d.controles = {
            {.id = Senha, .tipo = TipoControle::Edicao, .caractereSenha = L'?',
             .tamanhoMaximo = 255},
            {.id = Ok, .tipo = TipoControle::Botao, .texto = L"Ok", .padrao = true,
             .resultadoModal = 1},
            {.id = Cancelar, .tipo = TipoControle::Botao, .texto = L"Cancelar",
             .cancelar = true, .resultadoModal = 2},
        };
        dialogo = app.Criar(d, &f);
        dialogo->AoMostrar = [this] {
            (*dialogo)[Senha].Focar();
            (*dialogo)[Senha].SelecionarTudo();
        };
    }
    std::unique_ptr<FormularioMemoria> dialogo;
};

TEST_F(DialogoModal, ORoteiroDigitaEPressionaTeclasOuBotoes) {
    struct Caso {
        const char* nome;
        std::function<void(FormularioMemoria&)> roteiro;
        int resultado;
    } casos[] = {
        {.nome = "Enter in the edit presses the default button",
         .roteiro = [](FormularioMemoria& d) { d.PressionarTecla(kTeclaEnter); }, .resultado = 1},
        {.nome = "Esc presses the cancel button",
         .roteiro = [](FormularioMemoria& d) { d.PressionarTecla(kTeclaEsc); }, .resultado = 2},
        {.nome = "Enter on a focused button presses that one",
         .roteiro = [](FormularioMemoria& d) {
             d[Cancelar].Focar();
             d.PressionarTecla(kTeclaEnter);
         },
         .resultado = 2},
        {.nome = "a click on Ok", .roteiro = [](FormularioMemoria& d) { d[Ok].Clicar(); },
         .resultado = 1},
        {.nome = "closing the window", .roteiro = [](FormularioMemoria& d) { d.Fechar(); },
         .resultado = 0},
        {.nome = "left open by the script", .roteiro = [](FormularioMemoria&) {}, .resultado = 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::wstring digitado;
        app.AoMostrarModal([&](FormularioMemoria& d) {
            EXPECT_TRUE(d[Senha].Focado());
            EXPECT_TRUE(d[Senha].TudoSelecionado());
            EXPECT_TRUE(f.Bloqueado());
            d[Senha].Texto(L"segredo");
            caso.roteiro(d);
        });
        EXPECT_EQ(dialogo->MostrarModal(), caso.resultado);
        EXPECT_EQ((*dialogo)[Senha].Texto(), L"segredo");
        EXPECT_FALSE(dialogo->Visivel());
    }
    EXPECT_EQ(app.execucoesModais.size(), std::size(casos));
}

TEST_F(DialogoModal, ODonoFicaBloqueadoEDepoisEReativado) {
    app.AoMostrarModal([&](FormularioMemoria& d) {
        f[B1].Clicar();  // a disabled owner takes no clicks and no keys
        EXPECT_FALSE(f.PressionarTecla(kTeclaF1));
        EXPECT_FALSE(f.Ativo());
        EXPECT_EQ(app.FormularioAtivo(), &d);
        d[Ok].Clicar();
    });
    EXPECT_EQ(dialogo->MostrarModal(), 1);
    EXPECT_TRUE(cliques.empty());
    EXPECT_FALSE(f.Bloqueado());
    // Re-activated: the first visible button has the focus, so F-keys do not reach the form.
    EXPECT_TRUE(f.Ativo());
    EXPECT_TRUE(f[B1].Focado());
}

TEST_F(DialogoModal, ExecucaoModalSemRoteiroEEngano) {
    EXPECT_THROW(dialogo->MostrarModal(), std::logic_error);
    EXPECT_FALSE(f.Bloqueado());
    EXPECT_FALSE(dialogo->Visivel());
}

TEST(AplicacaoEmMemoria, MensagensPerguntasDialogosEstiloELacoSaoRegistrados) {
    AplicacaoMemoria app;
    app.titulo = L"Zarpar";
    app.MostrarMensagem(L"Arquivo de configuração não encontrado.");
    app.CaixaMensagem(L"Sem permissão", L"", Icone::Erro);
    EXPECT_EQ(app.mensagens,
              (std::vector<AplicacaoMemoria::Mensagem>{
                  {L"Arquivo de configuração não encontrado.", L"Zarpar", Icone::Nenhum, true},
                  {L"Sem permissão", L"", Icone::Erro, false}}));

    app.AoPerguntar(true);
    EXPECT_TRUE(app.Perguntar(L"Sair sem gravar?", L"Tessel"));
    EXPECT_FALSE(app.Perguntar(L"De novo?", L"Tessel")) << "with no answer queued: Não";
    EXPECT_EQ(app.perguntas, (std::vector<AplicacaoMemoria::Pergunta>{
                                 {L"Sair sem gravar?", L"Tessel"}, {L"De novo?", L"Tessel"}}));

    app.AoEscolherArquivo(L"C:\\Dados\\Escolha a Pasta");
    EXPECT_EQ(app.EscolherArquivo({L"Caminho da Pasta", L"Escolha a Pasta"}),
              L"C:\\Dados\\Escolha a Pasta");
    EXPECT_EQ(app.EscolherArquivo({}), std::nullopt);
    ASSERT_EQ(app.dialogosAbrir.size(), 2u);
    EXPECT_EQ(app.dialogosAbrir[0].titulo, L"Caminho da Pasta");

    EXPECT_FALSE(app.AplicarEstilo(L"Outro"));
    app.estiloDisponivel = false;
    EXPECT_FALSE(app.AplicarEstilo(kEstiloQuartzo));
    EXPECT_EQ(app.estilo, L"");
    app.estiloDisponivel = true;
    EXPECT_TRUE(app.AplicarEstilo(kEstiloQuartzo));

    DefFormulario d;
    d.visivel = true;
    auto f = app.CriarFormulario(d);
    int sessoes = 0;
    app.aoExecutar = [&] { ++sessoes; };
    app.Executar(*f, {});
    f->Fechar();
    app.Executar(*f, {});  // a closed main window ends the loop at once
    EXPECT_EQ(sessoes, 1);
    EXPECT_EQ(app.execucoes, 1);
}

}  // namespace
}  // namespace plataforma
