#include "Umenu.h"

#include <array>
#include <exception>
#include <vector>

#include "config/ArquivoConfig.h"
#include "config/EntradasConfig.h"
#include "platform/Texto.h"
#include "UConfig.h"
#include "senha/ArquivoSenha.h"

namespace {

using config::kBotoesModulo;
constexpr int kAlturaJanela = 185;
constexpr int kTopoJanela = 200;

// Outer window width and width of the exit (and configure) button, by buttons in use.
struct Tamanho {
    int janela;
    int botaoInferior;
};
constexpr std::array<Tamanho, kBotoesModulo + 1> kTamanhos = {{
    {805, 776},  // none: as wide as seven
    {130, 104},
    {246, 216},
    {362, 328},
    {468, 440},
    {580, 552},
    {692, 664},
    {805, 776},
}};

}  // namespace

TFprincipal::TFprincipal(plataforma::Aplicacao& aplicacao, plataforma::Sistema& sistema)
    : aplicacao_(aplicacao), sistema_(sistema) {
    plataforma::DefFormulario def = DefFprincipal();
    const bool visivel = def.visivel;
    def.visivel = false;  // shown below, once the handlers are in place
    form_ = aplicacao_.CriarFormulario(def);

    // Errors that escape these handlers are shown by the window layer, and the window goes on.
    plataforma::Formulario& f = *form_;
    f.AoMostrar = [this] { FormShow(); };
    f.AoAtivar = [this] { FormActivate(); };
    f.AoDuploClique = [this] { FormDblClick(); };
    f.AoTeclaPressionada = [this](int tecla) { FormKeyDown(tecla); };
    f[L"Panel1"].AoDuploClique = f.AoDuploClique;
    f[L"Timer1"].AoClicar = [this] { Timer1Timer(); };
    f[L"lbAtualizaTela"].AoClicar = [this] { lbAtualizaTelaClick(); };
    constexpr std::array<void (TFprincipal::*)(), 9> kCliques = {
        &TFprincipal::Button1Click, &TFprincipal::Button2Click, &TFprincipal::Button3Click,
        &TFprincipal::Button4Click, &TFprincipal::Button5Click, &TFprincipal::Button6Click,
        &TFprincipal::Button7Click, &TFprincipal::Button8Click, &TFprincipal::Button9Click};
    for (std::size_t i = 0; i < kCliques.size(); ++i) {
        f[L"Button" + std::to_wstring(i + 1)].AoClicar = [this, clique = kCliques[i]] {
            (this->*clique)();
        };
    }
    // A module is started by a click: the second click of a double click starts nothing more.
    for (int n = 1; n <= kBotoesModulo; ++n) Botao(n).AoDuploClique = [] {};

    try {
        if (visivel) f.Mostrar();
    } catch (const std::exception& erro) {
        // The first refresh failed (config.txt unreadable): say so; the window stays usable.
        aplicacao_.CaixaMensagem(plataforma::MensagemDe(erro), aplicacao_.Titulo(),
                                 plataforma::Icone::Erro);
    }
}

TFprincipal::~TFprincipal() = default;

plataforma::Controle& TFprincipal::Botao(int numero) {
    return (*form_)[L"Button" + std::to_wstring(numero)];
}

void TFprincipal::FormShow() {
    // Focusing the configure button and hiding it again leaves the focus on the window itself,
    // where the F-keys are handled.
    plataforma::Controle& configurar = Botao(9);
    configurar.Focar();
    configurar.Visivel(false);
    aplicacao_.ProcessarMensagens();
    lbAtualizaTelaClick();
}

void TFprincipal::FormActivate() { aplicacao_.ProcessarMensagens(); }

// The one-shot refresh shortly after start-up. A tick during a launch would rebuild the buttons
// under it: the timer is left running instead, and its next tick refreshes once the launch is
// over (in remote mode the window stays for the whole session and must not keep stale buttons).
void TFprincipal::Timer1Timer() {
    if (EmLancamento()) return;
    (*form_)[L"Timer1"].Ativo(false);
    lbAtualizaTelaClick();
}

void TFprincipal::FormDblClick() {
    if (!EmLancamento()) Botao(9).Visivel(true);
}

void TFprincipal::FormKeyDown(int codigoTecla) {
    if (codigoTecla < plataforma::kTeclaF1 || codigoTecla > plataforma::kTeclaF7) return;
    const int numero = codigoTecla - plataforma::kTeclaF1 + 1;
    if (Botao(numero).Visivel()) Lancar(numero);
}

void TFprincipal::Button1Click() { Lancar(1); }
void TFprincipal::Button2Click() { Lancar(2); }
void TFprincipal::Button3Click() { Lancar(3); }
void TFprincipal::Button4Click() { Lancar(4); }
void TFprincipal::Button5Click() { Lancar(5); }
void TFprincipal::Button6Click() { Lancar(6); }
void TFprincipal::Button7Click() { Lancar(7); }

void ExitSession(plataforma::Sistema& sistema, unsigned flags) {
    sistema.HabilitarPrivilegio(L"SeShutdownPrivilege");
    sistema.EncerrarSessao(flags);
}

// The exit button reads the caption rather than the switch: the refresh keeps them in step.
void TFprincipal::Button8Click() {
    if (Botao(8).Texto() == L"Sair") {
        form_->Fechar();
        return;
    }
    aplicacao_.Terminar();
    ExitSession(sistema_, kEncerrarSessaoLogoff);
}

void TFprincipal::Button9Click() {
    // No dialog over a copy under way: the copy would stall with the server file open.
    if (EmLancamento()) return;
    Botao(9).Visivel(false);
    // Checked against the installation's stored hash: no password file, or a damaged one,
    // refuses like a wrong password.
    const senha::SenhaGuardada guardada(sistema_);
    if (!AskPassword(L"Confirme sua Senha", L"Senha:", guardada)) {
        aplicacao_.CaixaMensagem(kMsgSemPermissao, L"", plataforma::Icone::Erro);
        return;
    }
    // The window lives only while shown; whatever ends its run, it is destroyed and the
    // launcher then shows the file as it now stands.
    try {
        TFconfiguracao Fconfiguracao(aplicacao_, sistema_, form_.get());
        Fconfiguracao.ShowModal();
    } catch (...) {
        lbAtualizaTelaClick();
        throw;
    }
    lbAtualizaTelaClick();
}

void TFprincipal::Lancar(int numeroBotao) {
    // One launch at a time: the window keeps answering during a copy, and a second click or
    // key then must neither start a module twice nor leave "Acessando" on a button.
    if (EmLancamento()) return;
    plataforma::Controle& botao = Botao(numeroBotao);
    botaoEmLancamento_ = &botao;
    struct FimDoLancamento {
        plataforma::Controle*& botao;
        ~FimDoLancamento() { botao = nullptr; }
    } fim{botaoEmLancamento_};
    SavedCaption = botao.Texto();
    botao.Texto(kAcessando);
    aplicacao_.ProcessarMensagens();
    abrirexe(botao.Dica());
    // Clicks and keys still queued from the launch are dropped with it, not run after it.
    aplicacao_.DescartarEntrada();
    botao.Texto(SavedCaption);
    aplicacao_.ProcessarMensagens();
    if (!remoteMode_) form_->Fechar();
}

void TFprincipal::lbAtualizaTelaClick() {
    for (int n = 1; n <= kBotoesModulo; ++n) Botao(n).Visivel(false);
    std::vector<config::BotaoModulo> botoes;

    if (sistema_.ArquivoExiste(config::CaminhoConfig(sistema_))) {
        config::LeitorLinhas config = config::AbrirConfig(sistema_);
        const config::ChavesDoLancador chaves = config::LerChavesDoLancador(config);
        remoteMode_ = chaves.conexaoRemota;
        restRouter_ = chaves.roteadorRest;
        botoes = config::LerEntradasDoLancador(config);
        if (botoes.size() > kBotoesModulo) botoes.resize(kBotoesModulo);
    }
    for (std::size_t i = 0; i < botoes.size(); ++i) {
        plataforma::Controle& botao = Botao(static_cast<int>(i) + 1);
        botao.Texto(botoes[i].legenda);
        botao.Dica(botoes[i].programa);
        botao.Visivel(true);
    }

    Botao(8).Texto(remoteMode_ ? L"Logoff" : L"Sair");
    const Tamanho tamanho = kTamanhos[botoes.size()];
    Botao(9).Largura(tamanho.botaoInferior);
    Botao(8).Largura(tamanho.botaoInferior);
    plataforma::Retangulo limites = form_->Limites();
    limites.largura = tamanho.janela;
    limites.altura = kAlturaJanela;
    // In the window's own units, as Limites takes them: centred at any scale.
    limites.esquerda = form_->LarguraTela() / 2 - tamanho.janela / 2;
    limites.topo = kTopoJanela;
    form_->Limites(limites);
    aplicacao_.ProcessarMensagens();
}
