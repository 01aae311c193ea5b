// The window layer kept in memory. Forms and controls hold the same state a real window
// would (visible, caption, hint, size, checked, focus, timer running) and the drivers below
// feed user events into the same handlers, with the rules of the Win32 backend: a click on a
// hidden control does nothing, a push button takes the focus and a speed button does not,
// a key reaches the form only while the form itself holds the focus, a re-activated form
// gives the focus to its first visible button.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Escala.h"
#include "platform/Janelas.h"

namespace plataforma {

class AplicacaoMemoria;
class FormularioMemoria;

class ControleMemoria final : public Controle {
public:
    ControleMemoria(FormularioMemoria& formulario, DefControle def, ControleMemoria* pai);

    const DefControle& Definicao() const override { return def_; }
    std::wstring Texto() const override { return texto_; }
    void Texto(const std::wstring& texto) override;
    bool Visivel() const override { return visivel_; }
    void Visivel(bool visivel) override;
    int Largura() const override { return Limites().largura; }
    void Largura(int largura) override { largura_ = largura; }
    void Posicionar(int esquerda, int topo) override { posicao_ = {esquerda, topo}; }
    bool Marcado() const override { return marcado_; }
    void Marcado(bool marcado) override;
    int Valor() const override { return valor_; }
    void Valor(int valor) override;
    bool Ativo() const override { return ativo_; }
    void Ativo(bool ativo) override;
    Retangulo Limites() const override;
    void Focar() override;
    bool Focado() const override;
    void SelecionarTudo() override;
    bool Habilitado() const override { return habilitado_; }
    void Habilitado(bool habilitado) override;

    // --- drivers and inspection for tests ---

    // A mouse click. Nothing happens while the control or one of its containers is hidden,
    // nor while it is disabled.
    // Push buttons, edits, check boxes and radio buttons take the focus; speed buttons,
    // labels and panels do not. A check box toggles, a radio button is checked and its
    // siblings cleared. Then AoClicar runs; a button with a modal result ends the modal run.
    void Clicar();
    // A double click, only while shown on the screen: a click, then AoDuploClique if set, or
    // else one more click.
    void DuploClicar();
    // What a click does once it lands: a check box toggles, a radio button is checked, a
    // button's modal result ends the modal run, then AoClicar. Enter, Esc and Space use it.
    void Acionar();
    // Timers: one tick. Runs AoClicar and returns true only while the timer runs.
    bool Disparar();
    // Visible itself and inside visible containers.
    bool NaTela() const;
    // Taken by Tab and by re-activation: buttons, edits, check boxes, radio buttons.
    bool ParadaDeTabulacao() const;
    // Whether SelecionarTudo was the last thing done to the text (edits).
    bool TudoSelecionado() const { return tudoSelecionado_; }
    // The font the control draws with: its own, or the form's.
    Fonte FonteEfetiva() const;
    // Limites and FonteEfetiva as the screen shows them: in pixels at the form's DPI.
    Retangulo LimitesNaTela() const;
    Fonte FonteNaTela() const;
    ControleMemoria* Pai() const { return pai_; }
    FormularioMemoria& Janela() const { return formulario_; }

private:
    FormularioMemoria& formulario_;
    DefControle def_;
    ControleMemoria* pai_;
    std::wstring texto_;
    bool visivel_;
    std::optional<int> largura_;
    std::optional<std::pair<int, int>> posicao_;
    bool marcado_ = false;
    int valor_ = 0;
    bool ativo_;
    bool tudoSelecionado_ = false;
    bool habilitado_ = true;
};

class FormularioMemoria final : public Formulario {
public:
    // Frame added around the client area of a window with a caption bar.
    static constexpr int kBordaLateral = 3, kBordaTopo = 22, kBordaBase = 3;
    static constexpr int kCaixaMarcacao = 17;

    FormularioMemoria(AplicacaoMemoria& aplicacao, DefFormulario def, FormularioMemoria* dono);
    ~FormularioMemoria() override;

    const DefFormulario& Definicao() const override { return def_; }
    ControleMemoria& operator[](IdControle id) override;
    const ControleMemoria& operator[](IdControle id) const;
    Retangulo Limites() const override { return limites_; }
    void Limites(const Retangulo& limites) override { limites_ = limites; }
    int LarguraTela() const override;
    void Mostrar() override;
    void Esconder() override;
    bool Visivel() const override { return visivel_; }
    void Fechar() override;
    int MostrarModal() override;
    void FecharModal(int resultado) override;
    bool FocoNoFormulario() const override { return ativo_ && focado_ == nullptr; }
    // Each character is max(1, h / 2) pixels wide and the line h + h / 5 high, h being the
    // form font's height (11 when the table leaves it 0): stable numbers for layout tests.
    // A check box's or radio button's box and the gap to its caption take kCaixaMarcacao.
    Retangulo MedirTexto(const std::wstring& texto) const override;
    Retangulo MedirTexto(const std::wstring& texto, const Fonte& fonte) const;

    // --- drivers and inspection for tests ---

    // A key pressed while this window is the active one. The form's AoTeclaPressionada gets
    // it only while the form itself holds the focus; otherwise the focused control takes it
    // (Space clicks a focused button, check box or radio button). In a modal run Enter
    // clicks the focused push button or else the default button, Esc the cancel button.
    // Returns true when AoTeclaPressionada ran.
    bool PressionarTecla(int codigoTecla);
    // A double click on the client area: AoDuploClique, only while visible.
    void DuploClicar();
    // Another window becomes the active one.
    void Desativar();
    // The window moved to a monitor of another scale: it is laid out again at dpi.
    void MudarDpi(int dpi) { dpi_ = dpi; }
    int Dpi() const { return dpi_; }
    // The outer rectangle in pixels at the window's DPI: the client area scaled, inside
    // the frame at that DPI.
    Retangulo LimitesNaTela() const;
    Retangulo ClienteNaTela() const;
    // The window becomes the active one. The first activation leaves the focus on the form
    // (or on the control told to take it before showing); every later one gives it to the
    // first visible button, edit, check box or radio button in table order. Runs AoAtivar.
    void Ativar();
    bool Ativo() const { return ativo_; }
    // Disabled while a modal window it owns runs: clicks and keys do not reach it.
    bool Bloqueado() const { return bloqueios_ > 0; }
    bool Fechado() const { return fechado_; }
    bool EmExecucaoModal() const { return emModal_; }
    const std::vector<std::unique_ptr<ControleMemoria>>& Controles() const { return controles_; }
    FormularioMemoria* Dono() const { return dono_; }
    AplicacaoMemoria& Aplicativo() const { return aplicacao_; }

private:
    friend class ControleMemoria;
    void FocoPara(ControleMemoria* controle) { focado_ = controle; }
    void ControleEscondido(ControleMemoria& controle);
    Moldura MolduraNa(int dpi) const;

    AplicacaoMemoria& aplicacao_;
    DefFormulario def_;
    FormularioMemoria* dono_;
    std::vector<std::unique_ptr<ControleMemoria>> controles_;
    int dpi_;
    Retangulo limites_;
    bool visivel_ = false, ativo_ = false, jaAtivado_ = false;
    bool fechado_ = false, emModal_ = false;
    int resultadoModal_ = 0;
    int bloqueios_ = 0;
    ControleMemoria* focado_ = nullptr;
};

class AplicacaoMemoria final : public Aplicacao {
public:
    struct Mensagem {
        std::wstring texto, titulo;
        Icone icone = Icone::Nenhum;
        bool simples = false;  // MostrarMensagem rather than CaixaMensagem
        bool operator==(const Mensagem&) const = default;
    };
    struct Pergunta {
        std::wstring texto, titulo;
        bool operator==(const Pergunta&) const = default;
    };
    using RoteiroModal = std::function<void(FormularioMemoria&)>;

    bool AplicarEstilo(const std::wstring& nome) override;
    std::unique_ptr<Formulario> CriarFormulario(const DefFormulario& def,
                                                Formulario* dono = nullptr) override;
    // Runs the script given in aoExecutar (what the user does while the loop runs), unless
    // the main window is already closed or Terminar was called; then returns.
    void Executar(Formulario& principal, const std::function<void()>& quandoOcioso) override;
    void Terminar() override { terminado = true; }
    void ProcessarMensagens() override { ++processamentos; }
    void DescartarEntrada() override { ++descartes; }
    std::wstring Titulo() const override { return titulo; }
    void MostrarMensagem(const std::wstring& texto) override;
    void CaixaMensagem(const std::wstring& texto, const std::wstring& titulo,
                       Icone icone) override;
    // Recorded in perguntas; answers the next queued AoPerguntar, or "Não" with none queued.
    bool Perguntar(const std::wstring& texto, const std::wstring& titulo) override;
    std::optional<std::wstring> EscolherArquivo(const DialogoAbrir& dialogo) override;

    // What the user does in the next modal run: the script runs once the form is shown
    // and active; it can fill edits, click buttons, press keys. If it leaves the form
    // open, the run ends with result 0 as a cancel would. A modal run with no script
    // queued throws std::logic_error.
    void AoMostrarModal(RoteiroModal roteiro) { roteirosModais_.push_back(std::move(roteiro)); }
    // The user's answer to the next question: true for "Sim".
    void AoPerguntar(bool sim) { respostas_.push_back(sim); }
    // What the next file-open dialog returns; with none queued the dialog is cancelled.
    void AoEscolherArquivo(std::optional<std::wstring> escolha) {
        escolhas_.push_back(std::move(escolha));
    }
    FormularioMemoria* FormularioAtivo() const { return ativo_; }
    // CriarFormulario with the in-memory type, for tests that build windows themselves.
    std::unique_ptr<FormularioMemoria> Criar(const DefFormulario& def,
                                             Formulario* dono = nullptr);
    // The most recently created window of that class still alive; throws std::out_of_range
    // when there is none. Lets tests reach the windows that the code under test creates.
    FormularioMemoria& FormularioDaClasse(std::wstring_view classe) const;

    // Arranged by tests.
    int larguraTela = 1024;           // the primary screen, in pixels
    int alturaTela = 768;
    int dpi = kDpiPadrao;             // the system's DPI, which windows are created at
    std::wstring titulo = L"Zarpar";
    bool estiloDisponivel = true;     // false: AplicarEstilo fails, as in high-contrast mode
    std::function<void()> aoExecutar;  // the user's session while the message loop runs

    // Recorded.
    std::wstring estilo;  // the look applied, empty for the system's default
    std::vector<Mensagem> mensagens;
    std::vector<Pergunta> perguntas;
    std::vector<DialogoAbrir> dialogosAbrir;
    std::vector<std::wstring> execucoesModais;  // window class of every modal run
    int processamentos = 0;  // calls of ProcessarMensagens
    int descartes = 0;       // calls of DescartarEntrada
    int execucoes = 0;       // calls of Executar that ran the loop
    bool terminado = false;

private:
    friend class ControleMemoria;
    friend class FormularioMemoria;
    // Runs a handler as the message loop would: a std::runtime_error that escapes it is
    // shown (recorded) with the error icon; other exceptions, a test's own mistakes, pass.
    void Tratar(const std::function<void()>& manipulador);

    std::deque<RoteiroModal> roteirosModais_;
    std::deque<std::optional<std::wstring>> escolhas_;
    std::deque<bool> respostas_;
    FormularioMemoria* ativo_ = nullptr;
    std::vector<FormularioMemoria*> formularios_;
};

}  // namespace plataforma
