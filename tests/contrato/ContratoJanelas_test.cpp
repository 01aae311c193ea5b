// The rules both window backends must keep alike, since the portable window classes are
// tested on one and shipped on the other: showing, the focus and the keys, modal runs and
// the end of the message loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contrato/MotorJanelas.h"
#include "platform/Escala.h"

namespace contrato {
namespace {

using plataforma::DefFormulario;
using plataforma::Formulario;
using plataforma::TipoControle;

constexpr int kTeclaF1 = plataforma::kTeclaF1;

// A launcher-like window: a panel with a label, a speed button, three buttons (the middle one
// inside a second panel) and a hidden one; a check box on the form.
enum class ControleDaJanela { Painel, Rotulo, Rapido, B1, Caixa, B2, B3, Oculto, Marca };
using enum ControleDaJanela;

DefFormulario Janela(const wchar_t* classe) {
    DefFormulario d;
    d.classe = classe;
    d.titulo = classe;
    d.larguraCliente = 360;
    d.alturaCliente = 120;
    d.fonte = {L"MS Sans Serif", 11, false};
    d.controles = {
        {.id = Painel, .tipo = TipoControle::Painel, .autoTamanho = true},
        {.id = Rotulo, .tipo = TipoControle::Rotulo, .pai = Painel, .esquerda = 300,
         .topo = 80, .largura = 20, .altura = 16, .texto = L"F1"},
        {.id = Rapido, .tipo = TipoControle::BotaoRapido, .pai = Painel, .esquerda = 230,
         .topo = 80, .largura = 41, .altura = 22, .texto = L"..."},
        {.id = B1, .tipo = TipoControle::Botao, .pai = Painel, .esquerda = 10,
         .topo = 10, .largura = 100, .altura = 60, .texto = L"B1"},
        {.id = Caixa, .tipo = TipoControle::Painel, .pai = Painel, .esquerda = 120,
         .topo = 10, .largura = 100, .altura = 60},
        {.id = B2, .tipo = TipoControle::Botao, .pai = Caixa, .largura = 100,
         .altura = 60, .texto = L"B2"},
        {.id = B3, .tipo = TipoControle::Botao, .pai = Painel, .esquerda = 230,
         .topo = 10, .largura = 100, .altura = 60, .texto = L"B3"},
        {.id = Oculto, .tipo = TipoControle::Botao, .pai = Painel, .esquerda = 10,
         .topo = 80, .largura = 60, .altura = 24, .texto = L"Oculto", .visivel = false},
        {.id = Marca, .tipo = TipoControle::Marcacao, .esquerda = 120, .topo = 80,
         .largura = 80, .altura = 17, .texto = L"Marca"},
    };
    return d;
}

enum class ControleDoDialogo { Edicao, Ok, Cancelar };
using enum ControleDoDialogo;

DefFormulario Dialogo() {
    DefFormulario d;
    d.classe = L"TContratoDialogo";
    d.titulo = L"Dialogo";
    d.borda = plataforma::Borda::Dialogo;
    d.larguraCliente = 240;
    d.alturaCliente = 100;
    d.centralizado = true;
    d.controles = {
        {.id = Edicao, .tipo = TipoControle::Edicao, .esquerda = 10, .topo = 10,
         .largura = 200, .altura = 21},
        {.id = Ok, .tipo = TipoControle::Botao, .esquerda = 40, .topo = 60, .largura = 60,
         .altura = 24, .texto = L"Ok", .padrao = true, .resultadoModal = 1},
        {.id = Cancelar, .tipo = TipoControle::Botao, .esquerda = 120, .topo = 60,
         .largura = 60, .altura = 24, .texto = L"Cancelar", .cancelar = true,
         .resultadoModal = 2},
    };
    return d;
}

class ContratoJanelas : public ::testing::Test {
protected:
    std::unique_ptr<Formulario> Criar(const wchar_t* classe, Formulario* dono = nullptr) {
        auto f = motor->App().CriarFormulario(Janela(classe), dono);
        f->AoTeclaPressionada = [this](int tecla) { teclas.push_back(tecla); };
        return f;
    }

    std::unique_ptr<MotorJanelas> motor = NovoMotor();
    std::vector<int> teclas;
};

TEST_F(ContratoJanelas, MostrarRodaOTratadorAntesEAtivaComOFocoNoFormulario) {
    auto f = Criar(L"TContratoMostrar");
    int mostrado = 0;
    f->AoMostrar = [&] {
        ++mostrado;
        EXPECT_FALSE(motor->Ativa(*f)) << "the window comes up only once placed and filled";
        // What the launcher does on show: focus a button and hide it at once.
        (*f)[Oculto].Visivel(true);
        (*f)[Oculto].Focar();
        (*f)[Oculto].Visivel(false);
    };
    f->Mostrar();
    f->Mostrar();  // already shown: nothing
    EXPECT_EQ(mostrado, 1);
    EXPECT_TRUE(f->Visivel());
    EXPECT_TRUE(motor->Ativa(*f));
    EXPECT_TRUE(f->FocoNoFormulario());
    motor->Tecla(*f, kTeclaF1);
    EXPECT_EQ(teclas, std::vector<int>{kTeclaF1});

    // A control told to take the focus before showing has it on the first activation.
    auto g = Criar(L"TContratoFocoAntes");
    (*g)[B3].Focar();
    g->Mostrar();
    EXPECT_TRUE((*g)[B3].Focado());
    EXPECT_FALSE(g->FocoNoFormulario());
}

TEST_F(ContratoJanelas, TeclasSoChegamAoFormularioSemControleComOFoco) {
    auto f = Criar(L"TContratoTeclas");
    std::vector<ControleDaJanela> cliques;
    for (const ControleDaJanela id : {B1, B2, Marca, Rapido})
        (*f)[id].AoClicar = [&cliques, id] { cliques.push_back(id); };
    f->Mostrar();
    motor->Tecla(*f, kTeclaF1);
    EXPECT_EQ(teclas, std::vector<int>{kTeclaF1});

    // A click gives a button or a check box the focus; from then on it keeps the keys.
    motor->Clicar((*f)[Marca]);
    EXPECT_TRUE((*f)[Marca].Marcado());
    EXPECT_TRUE((*f)[Marca].Focado());
    motor->Clicar((*f)[B2]);
    EXPECT_EQ(cliques, (std::vector<ControleDaJanela>{Marca, B2}));
    EXPECT_TRUE((*f)[B2].Focado());
    EXPECT_FALSE(f->FocoNoFormulario());
    motor->Tecla(*f, kTeclaF1 + 1);
    EXPECT_EQ(teclas, std::vector<int>{kTeclaF1});
    // Space presses the focused button; the form still sees nothing.
    motor->Tecla(*f, plataforma::kTeclaEspaco);
    EXPECT_EQ(cliques, (std::vector<ControleDaJanela>{Marca, B2, B2}));
    EXPECT_EQ(teclas, std::vector<int>{kTeclaF1});

    // Hiding the container of the focused button gives the focus back to the form, and a
    // speed button clicks without taking it.
    (*f)[Caixa].Visivel(false);
    EXPECT_TRUE(f->FocoNoFormulario());
    motor->Clicar((*f)[Rapido]);
    EXPECT_EQ(cliques.back(), Rapido);
    EXPECT_TRUE(f->FocoNoFormulario());
    motor->Tecla(*f, kTeclaF1 + 2);
    EXPECT_EQ(teclas, (std::vector<int>{kTeclaF1, kTeclaF1 + 2}));

    // A hidden control cannot take the focus.
    (*f)[Oculto].Focar();
    EXPECT_FALSE((*f)[Oculto].Focado());
    EXPECT_TRUE(f->FocoNoFormulario());
}

TEST_F(ContratoJanelas, CadaAtivacaoSeguinteFocaOPrimeiroBotaoVisivelNaOrdemDaTabela) {
    auto f = Criar(L"TContratoReativar");
    f->Mostrar();
    (*f)[B1].Visivel(false);
    auto outra = Criar(L"TContratoOutra");
    outra->Mostrar();
    EXPECT_TRUE(motor->Ativa(*outra));
    EXPECT_FALSE(motor->Ativa(*f));

    // The label and the speed button come earlier in the table but take no focus.
    motor->Ativar(*f);
    EXPECT_TRUE(motor->Ativa(*f));
    EXPECT_TRUE((*f)[B2].Focado());
    EXPECT_FALSE(f->FocoNoFormulario());

    // Nothing focusable left: the form keeps the focus.
    (*f)[Painel].Visivel(false);
    (*f)[Marca].Visivel(false);
    motor->Ativar(*outra);
    motor->Ativar(*f);
    EXPECT_TRUE(f->FocoNoFormulario());
    EXPECT_TRUE(teclas.empty());
}

TEST_F(ContratoJanelas, ExecucaoModalBloqueiaODonoETerminaComOResultadoDeQuemAFechou) {
    auto dono = Criar(L"TContratoDono");
    dono->Mostrar();
    auto dialogo = motor->App().CriarFormulario(Dialogo(), dono.get());
    dialogo->AoMostrar = [&] { (*dialogo)[Edicao].Focar(); };
    struct Caso {
        const char* nome;
        std::function<void(MotorJanelas&, Formulario&)> acao;
        int resultado;
    } casos[] = {
        {.nome = "Enter in the edit presses the default button",
         .acao = [](MotorJanelas& m, Formulario& d) { m.Tecla(d, plataforma::kTeclaEnter); },
         .resultado = 1},
        {.nome = "Esc presses the cancel button",
         .acao = [](MotorJanelas& m, Formulario& d) { m.Tecla(d, plataforma::kTeclaEsc); },
         .resultado = 2},
        {.nome = "a click on Cancelar",
         .acao = [](MotorJanelas& m, Formulario& d) { m.Clicar(d[Cancelar]); }, .resultado = 2},
        {.nome = "closing the window", .acao = [](MotorJanelas&, Formulario& d) { d.Fechar(); },
         .resultado = 0},
        {.nome = "a result given by the program",
         .acao = [](MotorJanelas&, Formulario& d) { d.FecharModal(7); }, .resultado = 7},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        bool donoBloqueado = false, dialogoAtivo = false, editFocado = false;
        motor->DuranteModal(*dialogo, [&](Formulario& d) {
            donoBloqueado = motor->Bloqueada(*dono);
            dialogoAtivo = motor->Ativa(d);
            editFocado = d[Edicao].Focado();
            caso.acao(*motor, d);
        });
        EXPECT_EQ(dialogo->MostrarModal(), caso.resultado);
        EXPECT_TRUE(donoBloqueado);
        EXPECT_TRUE(dialogoAtivo);
        EXPECT_TRUE(editFocado);
        EXPECT_FALSE(dialogo->Visivel());
        EXPECT_FALSE(motor->Bloqueada(*dono));
        EXPECT_TRUE(motor->Ativa(*dono));
    }
    // Enter and Esc were the dialog's: the owner's key handler never saw them.
    EXPECT_TRUE(teclas.empty());
}

TEST_F(ContratoJanelas, LacoDeMensagensTerminaAoFecharAJanelaPrincipalOuComTerminar) {
    // Idle once, with the window on the screen.
    auto ociosa = Criar(L"TContratoOcioso");
    ociosa->Mostrar();
    int ociosos = 0;
    bool visivel = false;
    motor->App().Executar(*ociosa, [&] {
        ++ociosos;
        visivel = ociosa->Visivel();
        ociosa->Fechar();
    });
    EXPECT_EQ(ociosos, 1);
    EXPECT_TRUE(visivel);

    auto f = Criar(L"TContratoLaco");
    f->Mostrar();
    motor->DuranteLaco([&] { f->Fechar(); });
    motor->App().Executar(*f, {});
    EXPECT_FALSE(f->Visivel());

    auto g = Criar(L"TContratoTerminar");
    g->Mostrar();
    motor->DuranteLaco([&] { motor->App().Terminar(); });
    motor->App().Executar(*g, {});  // returns: Terminar was called from within the loop
    EXPECT_TRUE(g->Visivel());
}

TEST_F(ContratoJanelas, MudancaDeEscalaRefazAJanelaPelaTabela) {
    auto f = Criar(L"TContratoEscala");
    f->Mostrar();
    (*f)[B3].Largura(80);  // what the program set since stays set
    const plataforma::Retangulo limites = f->Limites();
    using plataforma::Escalar;
    using plataforma::Retangulo;
    for (const int dpi : {120, 144, 192, 96}) {
        SCOPED_TRACE(dpi);
        motor->MudarDpi(*f, dpi);
        EXPECT_EQ(motor->ClienteNaTela(*f), (Retangulo{0, 0, Escalar(360, dpi), Escalar(120, dpi)}));
        EXPECT_EQ(motor->NaTela((*f)[B1]), Escalar(Retangulo{10, 10, 100, 60}, dpi));
        EXPECT_EQ(motor->NaTela((*f)[B2]), Escalar(Retangulo{0, 0, 100, 60}, dpi))
            << "in its container's client area";
        EXPECT_EQ(motor->NaTela((*f)[B3]), Escalar(Retangulo{230, 10, 80, 60}, dpi));
        EXPECT_EQ(motor->AlturaDaFonte((*f)[B1]), Escalar(plataforma::Fonte{L"", 11}, dpi).altura);
        // In the tables' units nothing moved.
        EXPECT_EQ(f->Limites().largura, limites.largura);
        EXPECT_EQ(f->Limites().altura, limites.altura);
        EXPECT_EQ((*f)[B3].Limites(), (Retangulo{230, 10, 80, 60}));
        // A window centred from the screen's width in its own units is centred in pixels,
        // whatever the system's own scale.
        f->Limites({f->LarguraTela() / 2 - limites.largura / 2, 40, limites.largura, limites.altura});
        const Retangulo janela = motor->JanelaNaTela(*f);
        EXPECT_NEAR(janela.esquerda + janela.largura / 2, motor->LarguraDaTela() / 2, 3);
    }
}

}  // namespace
}  // namespace contrato
