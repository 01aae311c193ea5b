// The launcher window: its control table, its handlers, and update-and-launch from it, with
// the progress of a copy on the button that was pressed.
#include "telas/JanelaDoLancador.h"

#include <array>
#include <exception>
#include <vector>

#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/Porcentagem.h"
#include "config/EntradasConfig.h"
#include "config/Politicas.h"
#include "eventos/Eventos.h"
#include "platform/Texto.h"
#include "senha/ArquivoSenha.h"
#include "telas/DialogoDeSenha.h"
#include "telas/JanelaDeConfiguracao.h"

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

using plataforma::Cor;
using plataforma::DefControle;
using plataforma::Fonte;
using plataforma::TipoControle;

constexpr Cor kBranco{255, 255, 255};
constexpr Cor kVermelho{255, 0, 0};


class AvisosDaJanela final : public AvisosDoLancamento {
public:
    AvisosDaJanela(plataforma::Aplicacao& aplicacao, plataforma::Controle* botao)
        : aplicacao_(aplicacao), botao_(botao) {}

    void Mensagem(const std::wstring& texto) override { aplicacao_.MostrarMensagem(texto); }

    // "Acessando 42%", repainted only when the figure changes.
    void Progresso(const std::wstring&, std::uint64_t copiados, std::uint64_t total) override {
        if (botao_ == nullptr || total == 0) return;
        const int porcento = Porcentagem(copiados, total);
        if (porcento == ultimo_) return;
        ultimo_ = porcento;
        botao_->Texto(std::wstring(kAcessando) + L" " + plataforma::Decimal(porcento) + L"%");
        aplicacao_.ProcessarMensagens();
    }

    void EnquantoEspera() override { aplicacao_.ProcessarMensagens(); }

    void ProcurandoServidor() override {
        if (botao_ != nullptr) botao_->Texto(kProcurandoServidor);
        aplicacao_.ProcessarMensagens();
    }

private:
    plataforma::Aplicacao& aplicacao_;
    plataforma::Controle* botao_;
    int ultimo_ = -1;
};

}  // namespace

ControleDoLancador BotaoDoModulo(int vaga) {
    return static_cast<ControleDoLancador>(static_cast<int>(ControleDoLancador::BotaoModulo1) +
                                           vaga - 1);
}

ControleDoLancador TeclaDoModulo(int vaga) {
    return static_cast<ControleDoLancador>(static_cast<int>(ControleDoLancador::TeclaF1) +
                                           vaga - 1);
}

// The rows follow the window's control table line by line.
plataforma::DefFormulario DefJanelaDoLancador() {
    plataforma::DefFormulario def;
    def.classe = L"JanelaDoLancador";
    def.titulo = L"Tessel";
    def.borda = plataforma::Borda::SimplesFixa;
    def.botoesTitulo = false;
    def.larguraCliente = 793;
    def.alturaCliente = 155;
    def.visivel = true;
    def.fonte = Fonte{L"MS Sans Serif", 11, false};

    using enum ControleDoLancador;
    DefControle painel{.id = Painel, .tipo = TipoControle::Painel,
                       .largura = 793, .altura = 155, .autoTamanho = true};
    def.controles.push_back(painel);
    for (int n = 1; n <= kBotoesModulo; ++n) {
        def.controles.push_back(DefControle{
            .id = BotaoDoModulo(n), .tipo = TipoControle::Botao, .pai = Painel,
            .esquerda = 9 + 112 * (n - 1), .topo = 12, .largura = 105, .altura = 73,
            .fonte = Fonte{L"Tahoma", 15, true}, .visivel = false, .quebraTexto = true});
    }
    for (int n = 1; n <= kBotoesModulo; ++n) {
        def.controles.push_back(DefControle{
            .id = TeclaDoModulo(n), .tipo = TipoControle::Rotulo, .pai = Painel,
            .esquerda = 53 + 112 * (n - 1), .topo = 87, .largura = 14, .altura = 16,
            .texto = L"F" + plataforma::Decimal(n), .fonte = Fonte{L"Tahoma", 13, true},
            .corTexto = kBranco, .transparente = true, .autoTamanho = true});
    }
    def.controles.push_back(DefControle{
        .id = Sair, .tipo = TipoControle::Botao, .pai = Painel, .esquerda = 9,
        .topo = 112, .largura = 776, .altura = 29, .texto = L"Sair",
        .fonte = Fonte{L"Verdana", 16, true}});
    // Lies exactly over the exit button while it is shown.
    def.controles.push_back(DefControle{
        .id = Configurar, .tipo = TipoControle::Botao, .pai = Painel, .esquerda = 8,
        .topo = 112, .largura = 89, .altura = 29, .texto = L"Configurar", .visivel = false});
    def.controles.push_back(DefControle{
        .id = AtualizaTela, .tipo = TipoControle::Rotulo, .pai = Painel,
        .esquerda = 8, .topo = 90, .largura = 92, .altura = 16, .texto = L"Atualiza Tela",
        .fonte = Fonte{L"MS Sans Serif", 13, true}, .corTexto = kVermelho, .visivel = false,
        .autoTamanho = true});
    def.controles.push_back(DefControle{
        .id = Temporizador, .tipo = TipoControle::Temporizador, .intervalo = 500});
    return def;
}

JanelaDoLancador::JanelaDoLancador(plataforma::Aplicacao& aplicacao, const plataforma::Servicos& sistema)
    : aplicacao_(aplicacao), sistema_(sistema) {
    plataforma::DefFormulario def = DefJanelaDoLancador();
    const bool visivel = def.visivel;
    def.visivel = false;  // shown below, once the handlers are in place
    form_ = aplicacao_.CriarFormulario(def);

    // Errors that escape these handlers are shown by the window layer, and the window goes on.
    plataforma::Formulario& f = *form_;
    f.AoMostrar = [this] { AoMostrar(); };
    f.AoAtivar = [this] { AoAtivar(); };
    f.AoDuploClique = [this] { MostrarConfigurar(); };
    f.AoTeclaPressionada = [this](int tecla) { AoPressionarTecla(tecla); };
    Controle(ControleDoLancador::Painel).AoDuploClique = f.AoDuploClique;
    Controle(ControleDoLancador::Temporizador).AoClicar = [this] { AtualizarAposAbrir(); };
    Controle(ControleDoLancador::AtualizaTela).AoClicar = [this] { AtualizarTela(); };
    Controle(ControleDoLancador::Sair).AoClicar = [this] { SairOuEncerrarSessao(); };
    Controle(ControleDoLancador::Configurar).AoClicar = [this] { Configurar(); };
    for (int vaga = 1; vaga <= kBotoesModulo; ++vaga) {
        plataforma::Controle& botao = Controle(BotaoDoModulo(vaga));
        botao.AoClicar = [this, vaga] { LancarModulo(vaga); };
        // A module is started by a click: the second click of a double click starts nothing
        // more.
        botao.AoDuploClique = [] {};
    }

    try {
        if (visivel) f.Mostrar();
    } catch (const std::exception& erro) {
        // The first refresh failed (config.txt unreadable): say so; the window stays usable.
        aplicacao_.CaixaMensagem(plataforma::MensagemDe(erro), aplicacao_.Titulo(),
                                 plataforma::Icone::Erro);
    }
}

JanelaDoLancador::~JanelaDoLancador() = default;

plataforma::Controle& JanelaDoLancador::Controle(ControleDoLancador id) { return (*form_)[id]; }

void JanelaDoLancador::AoMostrar() {
    // Focusing the configure button and hiding it again leaves the focus on the window itself,
    // where the F-keys are handled.
    plataforma::Controle& configurar = Controle(ControleDoLancador::Configurar);
    configurar.Focar();
    configurar.Visivel(false);
    aplicacao_.ProcessarMensagens();
    AtualizarTela();
}

void JanelaDoLancador::AoAtivar() { aplicacao_.ProcessarMensagens(); }

// A tick during a launch would rebuild the buttons under it: the timer is left running
// instead, and its next tick refreshes once the launch is over (in remote mode the window
// stays for the whole session and must not keep stale buttons).
void JanelaDoLancador::AtualizarAposAbrir() {
    if (EmLancamento()) return;
    Controle(ControleDoLancador::Temporizador).Ativo(false);
    AtualizarTela();
}

void JanelaDoLancador::MostrarConfigurar() {
    if (EmLancamento() || config::LerPoliticas(sistema_.politicas).desativarConfiguracao.valor) return;
    Controle(ControleDoLancador::Configurar).Visivel(true);
}

void JanelaDoLancador::AoPressionarTecla(int codigoTecla) {
    if (codigoTecla < plataforma::kTeclaF1 || codigoTecla > plataforma::kTeclaF7) return;
    const int vaga = codigoTecla - plataforma::kTeclaF1 + 1;
    if (Controle(BotaoDoModulo(vaga)).Visivel()) LancarModulo(vaga);
}

// The exit button reads the caption rather than the switch: the refresh keeps them in step.
void JanelaDoLancador::SairOuEncerrarSessao() {
    if (Controle(ControleDoLancador::Sair).Texto() == L"Sair") {
        form_->Fechar();
        return;
    }
    aplicacao_.Terminar();
    // The log-off is asked for even when the shutdown privilege is refused, and neither is
    // reported.
    sistema_.sessao.HabilitarPrivilegio(L"SeShutdownPrivilege");
    sistema_.sessao.EncerrarSessao();
}

void JanelaDoLancador::Configurar() {
    // No dialog over a copy under way: the copy would stall with the server file open.
    if (EmLancamento()) return;
    Controle(ControleDoLancador::Configurar).Visivel(false);
    // Checked against the installation's stored hash: no password file, or a damaged one,
    // refuses like a wrong password.
    const senha::SenhaGuardada guardada(sistema_.arquivos, sistema_.processos);
    const senha::SenhaVigiada vigiada(guardada);
    if (!PerguntarSenha(aplicacao_, form_.get(), L"Confirme sua Senha", L"Senha:", vigiada)) {
        // A refused password is kept for the administrators; a cancelled prompt is not.
        if (vigiada.Recusou()) eventos::Registrar(sistema_.eventos, {eventos::IdDoEvento::SenhaIncorreta, {}});
        aplicacao_.CaixaMensagem(kMsgSemPermissao, L"", plataforma::Icone::Erro);
        return;
    }
    // The window lives only while shown; whatever ends its run, it is destroyed and the
    // launcher then shows the file as it now stands.
    try {
        JanelaDeConfiguracao configuracao(aplicacao_, sistema_, form_.get());
        configuracao.MostrarModal();
    } catch (...) {
        AtualizarTela();
        throw;
    }
    AtualizarTela();
}

void JanelaDoLancador::LancarModulo(int vaga) {
    // One launch at a time: the window keeps answering during a copy, and a second click or
    // key then must neither start a module twice nor leave "Acessando" on a button.
    if (EmLancamento()) return;
    plataforma::Controle& botao = Controle(BotaoDoModulo(vaga));
    botaoEmLancamento_ = &botao;
    struct FimDoLancamento {
        plataforma::Controle*& botao;
        ~FimDoLancamento() { botao = nullptr; }
    } fim{botaoEmLancamento_};
    const std::wstring legenda = botao.Texto();
    botao.Texto(kAcessando);
    aplicacao_.ProcessarMensagens();
    AtualizarEIniciarModulo(ProgramaDaVaga(vaga));
    // Clicks and keys still queued from the launch are dropped with it, not run after it.
    aplicacao_.DescartarEntrada();
    botao.Texto(legenda);
    aplicacao_.ProcessarMensagens();
    if (!conexaoRemota_) form_->Fechar();
}

void JanelaDoLancador::AtualizarTela() {
    for (int vaga = 1; vaga <= kBotoesModulo; ++vaga)
        Controle(BotaoDoModulo(vaga)).Visivel(false);
    std::vector<config::BotaoModulo> botoes;

    // Group Policy first, then config.txt. Without the file that the settings need no module
    // is shown and the switches stay as they were.
    const config::AjustesEfetivos ajustes =
        config::LerAjustes(sistema_.politicas, sistema_.arquivos, sistema_.processos);
    if (!ajustes.arquivoAusente) {
        conexaoRemota_ = ajustes.conexaoRemota.valor;
        roteadorRest_ = ajustes.roteadorRest.valor;
        botoes = ajustes.modulos.valor;
        if (botoes.size() > kBotoesModulo) botoes.resize(kBotoesModulo);
    }
    for (std::size_t i = 0; i < botoes.size(); ++i) {
        plataforma::Controle& botao = Controle(BotaoDoModulo(static_cast<int>(i) + 1));
        botao.Texto(botoes[i].legenda);
        programas_[i] = botoes[i].programa;
        botao.Visivel(true);
    }

    plataforma::Controle& sair = Controle(ControleDoLancador::Sair);
    plataforma::Controle& configurar = Controle(ControleDoLancador::Configurar);
    sair.Texto(conexaoRemota_ ? L"Logoff" : L"Sair");
    const Tamanho tamanho = kTamanhos[botoes.size()];
    configurar.Largura(tamanho.botaoInferior);
    sair.Largura(tamanho.botaoInferior);
    plataforma::Retangulo limites = form_->Limites();
    limites.largura = tamanho.janela;
    limites.altura = kAlturaJanela;
    // In the window's own units, as Limites takes them: centred at any scale.
    limites.esquerda = form_->LarguraTela() / 2 - tamanho.janela / 2;
    limites.topo = kTopoJanela;
    form_->Limites(limites);
    aplicacao_.ProcessarMensagens();
}

void JanelaDoLancador::AtualizarEIniciarModulo(const std::wstring& programa) {
    AvisosDaJanela avisos(aplicacao_, botaoEmLancamento_);
    // The REST router's switch as the buttons were made, by the last refresh.
    AtualizarEIniciar(sistema_, avisos, {.programa = programa, .parametros = parametros, .roteadorRest = roteadorRest_});
}
