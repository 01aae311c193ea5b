/*
 * Simulates windows, their controls and the application's dialogs with no screen, so that a test
 * plays the user. Clicks and keys run the program's handlers before they return, mostly through
 * AplicacaoMemoria::Tratar, which turns a runtime error into a recorded message. The application
 * knows the windows and the active one; a window keeps its controls, the focused control and a
 * count of the modal runs that block it. Modal runs, questions and file choices consume what the
 * test queued beforehand, in order. Positions and sizes are held unscaled, and the methods ending
 * in NaTela apply the window's DPI.
 */
#include "platform/headless/JanelasMemoria.h"

#include "platform/Texto.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace plataforma {

namespace {

// ParadaDeTabulacao uses this list too, so a type added here also becomes a tab stop and can
// receive the focus when a window is activated again.
bool TomaFocoAoClicar(TipoControle tipo) {
    switch (tipo) {
        case TipoControle::Botao:
        case TipoControle::Edicao:
        case TipoControle::Marcacao:
        case TipoControle::Radio:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// ControleMemoria

ControleMemoria::ControleMemoria(FormularioMemoria& formulario, DefControle def,
                                 ControleMemoria* pai)
    : formulario_(formulario),
      def_(std::move(def)),
      pai_(pai),
      texto_(def_.texto),
      visivel_(def_.visivel),
      ativo_(def_.tipo == TipoControle::Temporizador && def_.intervalo > 0) {}

void ControleMemoria::Texto(const std::wstring& texto) {
    texto_ = texto;
    tudoSelecionado_ = false;
}

void ControleMemoria::Visivel(bool visivel) {
    visivel_ = visivel;
    // Hiding a container must also take the focus from a control inside it, so the form looks for
    // this control among the focused one's ancestors.
    if (!visivel) formulario_.ControleEscondido(*this);
}

void ControleMemoria::Marcado(bool marcado) {
    if (def_.tipo != TipoControle::Marcacao && def_.tipo != TipoControle::Radio) return;
    marcado_ = marcado;
    // Radios with the same container form a group. The others are cleared through the field, and
    // no AoClicar runs for them or for a change made by the program.
    if (marcado && def_.tipo == TipoControle::Radio) {
        for (auto& outro : formulario_.controles_) {
            if (outro.get() != this && outro->pai_ == pai_ &&
                outro->def_.tipo == TipoControle::Radio)
                outro->marcado_ = false;
        }
    }
}

void ControleMemoria::Valor(int valor) {
    if (def_.tipo == TipoControle::BarraProgresso) valor_ = std::clamp(valor, 0, 100);
}

void ControleMemoria::Ativo(bool ativo) {
    if (def_.tipo == TipoControle::Temporizador) ativo_ = ativo;
}

// Position and size in unscaled units, relative to the container. With autoTamanho the size is
// worked out afresh on each call, so a change of text, font or visibility shows at once without
// any layout step.
Retangulo ControleMemoria::Limites() const {
    const auto [esquerda, topo] = posicao_.value_or(std::pair{def_.esquerda, def_.topo});
    Retangulo r{esquerda, topo, largura_.value_or(def_.largura), def_.altura};
    if (def_.autoTamanho && def_.tipo == TipoControle::Rotulo) {
        const Retangulo medida = formulario_.MedirTexto(texto_, FonteEfetiva());
        r.largura = medida.largura;
        r.altura = medida.altura;
    } else if (def_.autoTamanho &&
               (def_.tipo == TipoControle::Marcacao || def_.tipo == TipoControle::Radio)) {
        const Retangulo medida = formulario_.MedirTexto(texto_, FonteEfetiva());
        // The declared size is a minimum here, while a label takes the measured size even when
        // that is smaller.
        r.largura = std::max(r.largura, FormularioMemoria::kCaixaMarcacao + medida.largura);
        r.altura = std::max(r.altura, medida.altura);
    } else if (def_.autoTamanho && def_.tipo == TipoControle::Painel) {
        // A panel reaches as far as its furthest visible child: children at 10 with width 50 and
        // at 40 with width 30 give max(60, 70) = 70. With no visible child it is 0 by 0. Nested
        // panels are measured by recursion, which ends because a container is created before its
        // controls.
        r.largura = r.altura = 0;
        for (const auto& filho : formulario_.controles_) {
            if (filho->pai_ != this || !filho->visivel_ ||
                filho->def_.tipo == TipoControle::Temporizador)
                continue;
            const Retangulo f = filho->Limites();
            r.largura = std::max(r.largura, f.esquerda + f.largura);
            r.altura = std::max(r.altura, f.topo + f.altura);
        }
    }
    return r;
}

void ControleMemoria::Focar() {
    if (def_.tipo == TipoControle::Rotulo || def_.tipo == TipoControle::Temporizador) return;
    if (!NaTela()) return;
    formulario_.FocoPara(this);
}

bool ControleMemoria::Focado() const {
    // An inactive window may still remember a focused control, but that control does not count as
    // focused until the window is active again.
    return formulario_.ativo_ && formulario_.focado_ == this;
}

void ControleMemoria::SelecionarTudo() {
    if (def_.tipo == TipoControle::Edicao) tudoSelecionado_ = true;
}

// Follows a real click: the window is activated first, with its AoAtivar, then the control takes
// the focus, then it acts. The focus has to come after Ativar, which may itself move it to the
// first tab stop. A click on a hidden or disabled control, or in a hidden or blocked window, does
// nothing.
void ControleMemoria::Clicar() {
    if (def_.tipo == TipoControle::Temporizador || !NaTela() || !habilitado_) return;
    if (!formulario_.visivel_ || formulario_.Bloqueado()) return;
    if (!formulario_.ativo_) formulario_.Ativar();
    if (TomaFocoAoClicar(def_.tipo)) formulario_.FocoPara(this);
    formulario_.aplicacao_.Tratar([this] { Acionar(); });
}

// What a click and a key have in common. The mark changes and the modal run ends before AoClicar,
// so the handler reads the new state and finds a modal window already hidden when the button has a
// result.
void ControleMemoria::Acionar() {
    if (def_.tipo == TipoControle::Marcacao) marcado_ = !marcado_;
    if (def_.tipo == TipoControle::Radio) Marcado(true);
    if (def_.resultadoModal != 0) formulario_.FecharModal(def_.resultadoModal);
    if (AoClicar) AoClicar();
}

void ControleMemoria::DuploClicar() {
    if (def_.tipo == TipoControle::Temporizador || !NaTela()) return;
    if (!formulario_.visivel_ || formulario_.Bloqueado()) return;
    Clicar();
    // Without a double-click handler the second press is an ordinary click, so a check box toggles
    // twice and ends as it began. This is looked up after the first click, whose handler may have
    // changed it.
    if (!AoDuploClique) {
        Clicar();
        return;
    }
    formulario_.aplicacao_.Tratar([this] {
        if (AoDuploClique) AoDuploClique();
    });
}

// Plays one tick. The result tells whether the timer was running, even if it has no handler, and
// the timer stays on unless its handler stops it.
bool ControleMemoria::Disparar() {
    if (def_.tipo != TipoControle::Temporizador || !ativo_) return false;
    formulario_.aplicacao_.Tratar([this] {
        if (AoClicar) AoClicar();
    });
    return true;
}

// Looks at the control and its containers, not at whether the window itself is shown; callers that
// care check that separately.
bool ControleMemoria::NaTela() const {
    for (const ControleMemoria* c = this; c != nullptr; c = c->pai_)
        if (!c->visivel_) return false;
    return true;
}

bool ControleMemoria::ParadaDeTabulacao() const { return TomaFocoAoClicar(def_.tipo) && habilitado_; }

void ControleMemoria::Habilitado(bool habilitado) {
    habilitado_ = habilitado;
    if (!habilitado && formulario_.focado_ == this) formulario_.FocoPara(nullptr);
}

Retangulo ControleMemoria::LimitesNaTela() const {
    return Escalar(Limites(), formulario_.Dpi());
}

Fonte ControleMemoria::FonteNaTela() const { return Escalar(FonteEfetiva(), formulario_.Dpi()); }

// Name and height are inherited from the form separately: a control that gives a height but no
// name keeps its height and takes the form's name. The rest stays the control's own.
Fonte ControleMemoria::FonteEfetiva() const {
    if (!def_.fonte) return formulario_.def_.fonte;
    Fonte f = *def_.fonte;
    if (f.nome.empty()) f.nome = formulario_.def_.fonte.nome;
    if (f.altura <= 0) f.altura = formulario_.def_.fonte.altura;
    return f;
}

// ---------------------------------------------------------------------------------------
// FormularioMemoria

FormularioMemoria::FormularioMemoria(AplicacaoMemoria& aplicacao, DefFormulario def,
                                     FormularioMemoria* dono)
    : aplicacao_(aplicacao), def_(std::move(def)), dono_(dono), dpi_(aplicacao_.dpi) {
    // The search sees just the controls already made, so a container must be listed before its
    // contents. The controls live behind unique_ptr, which keeps the parent pointers valid while
    // the vector grows.
    for (const DefControle& d : def_.controles) {
        ControleMemoria* pai = nullptr;
        if (!d.pai.Nenhum()) {
            auto it = std::find_if(controles_.begin(), controles_.end(),
                                   [&](const auto& c) { return c->Definicao().id == d.pai; });
            if (it == controles_.end())
                throw std::invalid_argument("container must come before its controls: control " +
                                            std::to_string(d.id.Valor()));
            pai = it->get();
        }
        controles_.push_back(std::make_unique<ControleMemoria>(*this, d, pai));
    }
    const bool comMoldura = def_.borda != Borda::Nenhuma;
    limites_.largura = def_.larguraCliente + (comMoldura ? 2 * kBordaLateral : 0);
    limites_.altura = def_.alturaCliente + (comMoldura ? kBordaTopo + kBordaBase : 0);
    // The screen size is in pixels and limites_ is not, so the screen is unscaled before the outer
    // size, frame included, is centred in it.
    if (def_.centralizado) {
        limites_.esquerda = (LarguraTela() - limites_.largura) / 2;
        limites_.topo = (Desescalar(aplicacao_.alturaTela, dpi_) - limites_.altura) / 2;
    }
    aplicacao_.formularios_.push_back(this);
}

int FormularioMemoria::LarguraTela() const { return Desescalar(aplicacao_.larguraTela, dpi_); }

Moldura FormularioMemoria::MolduraNa(int dpi) const {
    if (def_.borda == Borda::Nenhuma) return {};
    return {Escalar(kBordaLateral, dpi), Escalar(kBordaTopo, dpi), Escalar(kBordaLateral, dpi),
            Escalar(kBordaBase, dpi)};
}

Retangulo FormularioMemoria::LimitesNaTela() const {
    return JanelaNaEscala(limites_, MolduraNa(kDpiPadrao), MolduraNa(dpi_), dpi_);
}

Retangulo FormularioMemoria::ClienteNaTela() const {
    const Retangulo fora = LimitesNaTela();
    const Moldura m = MolduraNa(dpi_);
    return {0, 0, fora.largura - m.esquerda - m.direita, fora.altura - m.topo - m.base};
}

FormularioMemoria::~FormularioMemoria() {
    // Clears the pointer before the window goes, since Ativar would otherwise call Desativar on a
    // destroyed one. No other window is activated in its place.
    if (aplicacao_.ativo_ == this) aplicacao_.ativo_ = nullptr;
    std::erase(aplicacao_.formularios_, this);
}

ControleMemoria& FormularioMemoria::operator[](IdControle id) {
    return const_cast<ControleMemoria&>(std::as_const(*this)[id]);
}

const ControleMemoria& FormularioMemoria::operator[](IdControle id) const {
    for (const auto& c : controles_)
        if (c->Definicao().id == id) return *c;
    throw std::out_of_range("no such control in " + ParaUtf8(def_.classe) + ": " +
                            std::to_string(id.Valor()));
}

// AoMostrar runs just on the change from hidden to shown, ahead of activation and outside Tratar,
// so its exceptions reach the caller. It may hide or close the window, hence the second look at
// visivel_. Showing a visible window merely activates it.
void FormularioMemoria::Mostrar() {
    const bool eraVisivel = visivel_;
    visivel_ = true;
    fechado_ = false;
    if (!eraVisivel && AoMostrar) AoMostrar();
    if (visivel_) Ativar();
}

void FormularioMemoria::Esconder() {
    visivel_ = false;
    Desativar();
}

// In a modal run this ends the run without setting fechado_, and MostrarModal returns the 0 it
// started with.
void FormularioMemoria::Fechar() {
    if (emModal_)
        emModal_ = false;
    else
        fechado_ = true;
    Esconder();
}

// Runs the window with the next queued script in the user's place. A button whose resultadoModal
// is 1 leads from Clicar through Acionar to FecharModal(1), and the run returns 1. The script is
// taken off the queue before anything is shown, so a modal run opened inside this one gets the one
// after it.
int FormularioMemoria::MostrarModal() {
    if (aplicacao_.roteirosModais_.empty())
        throw std::logic_error("modal run with no script of what the user does: " +
                               ParaUtf8(def_.classe));
    AplicacaoMemoria::RoteiroModal roteiro = std::move(aplicacao_.roteirosModais_.front());
    aplicacao_.roteirosModais_.pop_front();
    aplicacao_.execucoesModais.push_back(def_.classe);

    FormularioMemoria* anterior = aplicacao_.ativo_;
    // The owner is blocked, or the active window when there is none. It is a count because nested
    // runs can block the same window. Both windows are held by plain pointers and must outlive the
    // run.
    FormularioMemoria* bloqueado = dono_ != nullptr ? dono_ : anterior;
    if (bloqueado != nullptr) ++bloqueado->bloqueios_;
    struct Fim {
        FormularioMemoria& f;
        FormularioMemoria* anterior;
        FormularioMemoria* bloqueado;
        // Runs on exceptions as well, so a failing script leaves nothing blocked. The block is
        // lifted before the previous window is activated, because its AoAtivar may already act on
        // it.
        ~Fim() {
            f.emModal_ = false;
            f.Esconder();
            if (bloqueado != nullptr) --bloqueado->bloqueios_;
            if (anterior != nullptr && anterior->visivel_) anterior->Ativar();
        }
    } fim{*this, anterior, bloqueado};

    emModal_ = true;
    resultadoModal_ = 0;
    Mostrar();
    // AoMostrar or AoAtivar may have ended the run already; the script is then used up without
    // being run.
    if (emModal_) roteiro(*this);
    // The script ended with the window still open, which counts as no result.
    if (emModal_) resultadoModal_ = 0;
    return resultadoModal_;
}

// Outside a modal run this just stores the number, and the window stays open; the next
// MostrarModal resets it to 0.
void FormularioMemoria::FecharModal(int resultado) {
    resultadoModal_ = resultado;
    if (emModal_) {
        emModal_ = false;
        Esconder();
    }
}

Retangulo FormularioMemoria::MedirTexto(const std::wstring& texto) const {
    return MedirTexto(texto, def_.fonte);
}

// An estimate from the font height alone, the same on any machine. Five characters at height 11
// give 5 * (11 / 2) = 25 wide and 11 + 11 / 5 = 13 high. A height of zero or less falls back to
// the form's font, then to 11.
Retangulo FormularioMemoria::MedirTexto(const std::wstring& texto, const Fonte& fonte) const {
    int h = fonte.altura > 0 ? fonte.altura : def_.fonte.altura;
    if (h <= 0) h = 11;
    return {0, 0, static_cast<int>(texto.size()) * std::max(1, h / 2), h + h / 5};
}

// Returns true just when no control has the focus and the key goes to the form, whether or not it
// has a handler.
bool FormularioMemoria::PressionarTecla(int codigoTecla) {
    if (!ativo_ || Bloqueado()) return false;
    auto procurar = [&](auto&& condicao) -> ControleMemoria* {
        for (const auto& c : controles_)
            if (c->Definicao().tipo == TipoControle::Botao && c->NaTela() && condicao(*c))
                return c.get();
        return nullptr;
    };
    // A focused button wins over the default one. In a modal run Enter and Esc stop here even if
    // no button answers them, so they do not reach AoTeclaPressionada.
    if (emModal_ && codigoTecla == kTeclaEnter) {
        ControleMemoria* alvo = focado_ != nullptr &&
                                        focado_->Definicao().tipo == TipoControle::Botao
                                    ? focado_
                                    : procurar([](const ControleMemoria& c) {
                                          return c.Definicao().padrao;
                                      });
        if (alvo != nullptr) aplicacao_.Tratar([alvo] { alvo->Acionar(); });
        return false;
    }
    if (emModal_ && codigoTecla == kTeclaEsc) {
        if (ControleMemoria* alvo =
                procurar([](const ControleMemoria& c) { return c.Definicao().cancelar; }))
            aplicacao_.Tratar([alvo] { alvo->Acionar(); });
        return false;
    }
    if (focado_ == nullptr) {
        aplicacao_.Tratar([&] {
            if (AoTeclaPressionada) AoTeclaPressionada(codigoTecla);
        });
        return true;
    }
    const TipoControle tipo = focado_->Definicao().tipo;
    if (codigoTecla == kTeclaEspaco &&
        (tipo == TipoControle::Botao || tipo == TipoControle::Marcacao ||
         tipo == TipoControle::Radio))
        aplicacao_.Tratar([alvo = focado_] { alvo->Acionar(); });
    return false;
}

void FormularioMemoria::DuploClicar() {
    if (visivel_ && !Bloqueado() && AoDuploClique) aplicacao_.Tratar([this] { AoDuploClique(); });
}

void FormularioMemoria::Desativar() {
    if (!ativo_) return;
    ativo_ = false;
    if (aplicacao_.ativo_ == this) aplicacao_.ativo_ = nullptr;
}

// Makes this the one active window. An already active or hidden window returns early, so its focus
// stays and AoAtivar does not run again.
void FormularioMemoria::Ativar() {
    if (ativo_ || !visivel_) return;
    if (aplicacao_.ativo_ != nullptr) aplicacao_.ativo_->Desativar();
    ativo_ = true;
    aplicacao_.ativo_ = this;
    // The first activation respects a focus chosen beforehand, unless that control is hidden, and
    // otherwise leaves none. Later ones discard the old focus for the first tab stop on screen, in
    // order of creation.
    if (!jaAtivado_) {
        jaAtivado_ = true;
        if (focado_ != nullptr && !focado_->NaTela()) focado_ = nullptr;
    } else {
        focado_ = nullptr;
        for (const auto& c : controles_) {
            if (c->ParadaDeTabulacao() && c->NaTela()) {
                focado_ = c.get();
                break;
            }
        }
    }
    // Comes last, so the handler sees the final focus and may itself activate another window.
    if (AoAtivar) aplicacao_.Tratar([this] { AoAtivar(); });
}

void FormularioMemoria::ControleEscondido(ControleMemoria& controle) {
    for (const ControleMemoria* c = focado_; c != nullptr; c = c->Pai()) {
        if (c == &controle) {
            focado_ = nullptr;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------
// AplicacaoMemoria

bool AplicacaoMemoria::AplicarEstilo(const std::wstring& nome) {
    if (!estiloDisponivel || nome != kEstiloQuartzo) return false;
    estilo = nome;
    return true;
}

std::unique_ptr<Formulario> AplicacaoMemoria::CriarFormulario(const DefFormulario& def,
                                                              Formulario* dono) {
    return Criar(def, dono);
}

std::unique_ptr<FormularioMemoria> AplicacaoMemoria::Criar(const DefFormulario& def,
                                                           Formulario* dono) {
    // An owner that is null or of another implementation becomes null here, and a modal run then
    // blocks the active window instead.
    auto formulario =
        std::make_unique<FormularioMemoria>(*this, def, dynamic_cast<FormularioMemoria*>(dono));
    // Handlers that the caller assigns to the returned form come too late for this first show.
    if (def.visivel) formulario->Mostrar();
    return formulario;
}

FormularioMemoria& AplicacaoMemoria::FormularioDaClasse(std::wstring_view classe) const {
    // Searches from the newest window back, so of several with one class the latest created is
    // found.
    for (auto it = formularios_.rbegin(); it != formularios_.rend(); ++it)
        if ((*it)->Definicao().classe == classe) return **it;
    throw std::out_of_range("no window of class " + ParaUtf8(classe));
}

// Returns as soon as aoExecutar does, as there is no message loop to wait in. A main window
// already closed, or an application already ended, is not counted as a run.
void AplicacaoMemoria::Executar(Formulario& principal, const std::function<void()>& quandoOcioso) {
    if (terminado || dynamic_cast<FormularioMemoria&>(principal).Fechado()) return;
    ++execucoes;
    // Nothing is queued here: the loop is idle at once, before the user does anything.
    if (quandoOcioso) quandoOcioso();
    if (aoExecutar) aoExecutar();
}

void AplicacaoMemoria::MostrarMensagem(const std::wstring& texto) {
    mensagens.push_back({texto, Titulo(), Icone::Nenhum, true});
}

void AplicacaoMemoria::CaixaMensagem(const std::wstring& texto, const std::wstring& titulo,
                                     Icone icone) {
    mensagens.push_back({texto, titulo, icone, false});
}

bool AplicacaoMemoria::Perguntar(const std::wstring& texto, const std::wstring& titulo) {
    perguntas.push_back({texto, titulo});
    // The question is recorded even when no answer is queued, and then the answer is no.
    if (respostas_.empty()) return false;
    const bool sim = respostas_.front();
    respostas_.pop_front();
    return sim;
}

std::optional<std::wstring> AplicacaoMemoria::EscolherArquivo(const DialogoAbrir& dialogo) {
    dialogosAbrir.push_back(dialogo);
    if (escolhas_.empty()) return std::nullopt;
    std::optional<std::wstring> escolha = std::move(escolhas_.front());
    escolhas_.pop_front();
    return escolha;
}

// Just runtime errors become messages. Logic errors, such as a modal run with no script or an
// unknown control, pass through to the test that caused them.
void AplicacaoMemoria::Tratar(const std::function<void()>& manipulador) {
    try {
        manipulador();
    } catch (const std::runtime_error& erro) {
        mensagens.push_back({MensagemDe(erro), Titulo(), Icone::Erro, false});
    }
}

}  // namespace plataforma
