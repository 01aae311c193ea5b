// The window layer: forms described as data tables, their controls, and the application
// object. The Win32 backend makes one real child window per control, whose window text is
// its caption; the headless backend keeps the same state in memory and lets tests drive it.
//
// Every position, size and font height that forms and controls take and return is in table
// units: pixels of a 100 % (96 DPI) screen. The backend lays each window out at its monitor's
// DPI (platform/Escala.h) and again when that changes, so the tables and the code that moves
// controls never deal with the display scale.
//
// Handlers run on the one user-interface thread, from the message loop. An exception that
// escapes a handler run by a window event (click, key, timer, activation, double click) is
// shown in a message box with the error icon, titled with Titulo(), and the loop goes on.
// Handlers run directly by a call (AoMostrar from Mostrar) pass their exceptions to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace plataforma {

enum class TipoControle {
    Painel,        // borderless container
    Botao,         // push button
    Rotulo,        // static text
    Edicao,        // single-line edit field
    Marcacao,      // check box
    Radio,         // radio button (one group per parent)
    Grupo,         // group box
    BotaoRapido,   // flat button that never takes the focus
    Temporizador,  // timer; no window
    BarraProgresso,  // progress bar, 0 to 100
};

enum class Borda {
    SimplesFixa,  // fixed single border with a caption bar
    Nenhuma,      // no border and no caption bar
    Dialogo,      // dialog frame
};

struct Fonte {
    std::wstring nome;
    int altura = 0;  // character height in table units; 0 keeps the form's font
    bool negrito = false;
    bool operator==(const Fonte&) const = default;
};

struct Cor {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Cor&) const = default;
};

// Which control of a form: a value of the form's own enum class of controls, which the
// table's rows and the code that reaches a control share, so that a misspelt control does not
// compile. Values of two enum classes never name the same control.
class IdControle {
public:
    constexpr IdControle() = default;  // none: the form itself, as a parent
    template <typename Nome>
        requires std::is_enum_v<Nome>
    constexpr IdControle(Nome nome) : enum_(&kEnum<Nome>), valor_(static_cast<int>(nome)) {}

    bool operator==(const IdControle&) const = default;
    bool Nenhum() const { return enum_ == nullptr; }
    // The enum value, where it is one of that enum class.
    template <typename Nome>
        requires std::is_enum_v<Nome>
    std::optional<Nome> Como() const {
        if (enum_ != &kEnum<Nome>) return std::nullopt;
        return static_cast<Nome>(valor_);
    }
    // For error messages: the enum value as a number.
    int Valor() const { return valor_; }

private:
    // One address per enum class tells them apart.
    template <typename Nome>
    static constexpr char kEnum = 0;

    const char* enum_ = nullptr;
    int valor_ = 0;
};

// One line of a form's control table.
struct DefControle {
    IdControle id{};
    TipoControle tipo = TipoControle::Botao;
    IdControle pai{};  // the containing control; none for the form itself
    int esquerda = 0, topo = 0, largura = 0, altura = 0;  // relative to the parent's client area
    std::wstring texto{};
    std::optional<Fonte> fonte{};   // none: the form's font
    std::optional<Cor> corTexto{};  // none: the look's text colour
    bool visivel = true;
    bool quebraTexto = false;       // the caption wraps onto several lines
    bool transparente = false;      // a label drawn over its parent's background
    // Labels take the size of their text, panels of their visible contents; check boxes and
    // radio buttons widen (and heighten) to fit their box and whole caption, never shrink.
    bool autoTamanho = false;
    wchar_t caractereSenha = 0;     // edits: shown instead of every typed character
    int tamanhoMaximo = 0;          // edits: most characters accepted; 0 no limit
    bool padrao = false;            // buttons: pressed by Enter in a modal form
    bool cancelar = false;          // buttons: pressed by Esc in a modal form
    int resultadoModal = 0;         // buttons: ends the modal run with this result when clicked
    int intervalo = 0;              // timers: milliseconds; running from creation when > 0
};

// A whole window as data.
struct DefFormulario {
    std::wstring classe;  // window class name, e.g. "JanelaDoLancador"
    std::wstring titulo;
    Borda borda = Borda::SimplesFixa;
    bool botoesTitulo = false;  // system menu, minimise, maximise and close boxes
    int larguraCliente = 0, alturaCliente = 0;
    bool centralizado = false;  // centred on the primary screen when created
    bool visivel = false;       // shown while it is being created
    Fonte fonte;
    std::vector<DefControle> controles;
};

struct Retangulo {
    int esquerda = 0, topo = 0, largura = 0, altura = 0;
    bool operator==(const Retangulo&) const = default;
};

class Controle {
public:
    virtual ~Controle() = default;

    virtual const DefControle& Definicao() const = 0;

    virtual std::wstring Texto() const = 0;
    virtual void Texto(const std::wstring& texto) = 0;
    virtual bool Visivel() const = 0;
    // A control made visible over a visible sibling comes in front of it, so that it is the one
    // seen and clicked (the configure button over the exit button); others keep their order.
    virtual void Visivel(bool visivel) = 0;
    virtual int Largura() const = 0;
    virtual void Largura(int largura) = 0;
    // Moves the control within its parent's client area; its size stays.
    virtual void Posicionar(int esquerda, int topo) = 0;
    // Check boxes and radio buttons; false for every other kind.
    virtual bool Marcado() const = 0;
    virtual void Marcado(bool marcado) = 0;
    // Progress bars: how far, from 0 to 100 (values outside are held to the ends); 0 for
    // every other kind.
    virtual int Valor() const = 0;
    virtual void Valor(int valor) = 0;
    // Timers: whether it runs (never with interval 0). Stopping it discards a pending tick.
    virtual bool Ativo() const = 0;
    virtual void Ativo(bool ativo) = 0;
    // Position relative to the parent's client area and outer size.
    virtual Retangulo Limites() const = 0;
    // Gives the control the keyboard focus; a hidden control cannot take it. On a window
    // not shown yet, the control takes the focus when the window is first activated.
    virtual void Focar() = 0;
    virtual bool Focado() const = 0;
    // Edits: selects the whole text.
    virtual void SelecionarTudo() = 0;
    // Whether the user can use it: a disabled control shows its text and state greyed and
    // takes neither clicks, keys nor the focus.
    virtual bool Habilitado() const = 0;
    virtual void Habilitado(bool habilitado) = 0;

    std::function<void()> AoClicar;        // click (also Space on a focused button), or a tick
    // The second click of a double click runs this when set; unset, on a button or a box it
    // is one more click.
    std::function<void()> AoDuploClique;
};

class Formulario {
public:
    virtual ~Formulario() = default;

    virtual const DefFormulario& Definicao() const = 0;
    // The control of that id; throws std::out_of_range for one that is not in this form.
    virtual Controle& operator[](IdControle id) = 0;

    // Outer rectangle of the window, frame included, on the screen. Setting it scales the
    // client area (the outer size less a 100 % screen's frame) to the window's DPI and puts
    // that DPI's frame around it, so that nothing inside is cut; a window that would leave
    // the work area is moved onto it, its top-left corner first.
    virtual Retangulo Limites() const = 0;
    virtual void Limites(const Retangulo& limites) = 0;
    // Width of the primary screen in this window's units: its pixels at the window's DPI, so
    // that a position worked out from it for Limites lands where it was meant at any scale,
    // also when the window's monitor has another scale than the system's.
    virtual int LarguraTela() const = 0;

    // Shows a hidden window: AoMostrar runs first, so the window appears already placed and
    // filled; then it is shown and activated. Nothing if already shown.
    virtual void Mostrar() = 0;
    virtual void Esconder() = 0;
    virtual bool Visivel() const = 0;
    // Closes the window. The main window's closing ends the application's message loop;
    // a modal window's closing ends its modal run with result 0 (cancel) unless one was set.
    virtual void Fechar() = 0;
    // Shows the window modally over its owner (disabled meanwhile) and returns its modal
    // result once it closes; the owner is then activated again.
    virtual int MostrarModal() = 0;
    // Ends a modal run with that result.
    virtual void FecharModal(int resultado) = 0;
    // True while the window itself, and none of its controls, holds the keyboard focus.
    // The first activation after creation leaves the focus on the window (or on the control
    // told to take it before showing); every later activation gives it to the first visible
    // button, edit, check box or radio button in table order. Hiding the control that holds
    // the focus gives it back to the window.
    virtual bool FocoNoFormulario() const = 0;
    // The canvas font's size: extent of text drawn in the form's font, measured at the
    // window's DPI.
    virtual Retangulo MedirTexto(const std::wstring& texto) const = 0;

    std::function<void()> AoMostrar;           // each time the window is shown
    std::function<void()> AoAtivar;           // the window became the active one
    std::function<void()> AoDuploClique;
    // Key down while the window itself holds the focus (no key preview: a focused control
    // keeps its keys). In a modal run Enter presses the focused push button or else the
    // default one, Esc the cancel button, and neither reaches this handler.
    std::function<void(int codigoTecla)> AoTeclaPressionada;  // virtual-key code
};

enum class Icone { Nenhum, Erro, Aviso, Informacao };

struct DialogoAbrir {
    std::wstring titulo;
    std::wstring nomeInicial;
};

// Name of the program's own look, carried in the executable.
inline constexpr wchar_t kEstiloQuartzo[] = L"Smokey Quartz Kamri";

class Aplicacao {
public:
    virtual ~Aplicacao() = default;

    // Applies the named look to the windows created from now on. Returns false, and keeps
    // the system's default look, when the look is unknown or cannot be shown (for instance
    // while the system runs in high-contrast mode).
    virtual bool AplicarEstilo(const std::wstring& nome) = 0;

    // Builds a window from its table; it is shown at once when the table says so, and its
    // AoMostrar runs then (set handlers with the table's visivel false, then Mostrar()).
    virtual std::unique_ptr<Formulario> CriarFormulario(const DefFormulario& def,
                                                         Formulario* dono = nullptr) = 0;
    // Runs the message loop until the main window closes or Terminar() is called. quandoOcioso,
    // when set, runs once, the first time the loop finds no message waiting: the window is on
    // the screen and painted.
    virtual void Executar(Formulario& principal, const std::function<void()>& quandoOcioso) = 0;
    // Asks the message loop to end once control returns to it.
    virtual void Terminar() = 0;
    // Lets the window messages queued so far run (painting included), then returns.
    virtual void ProcessarMensagens() = 0;
    // Drops the clicks and keys queued so far: what the user did while the program was busy.
    virtual void DescartarEntrada() = 0;
    // The application's title: the executable's file name without its extension.
    virtual std::wstring Titulo() const = 0;
    // The plain message dialog: the text, titled with Titulo(), a single OK button; waits.
    virtual void MostrarMensagem(const std::wstring& texto) = 0;
    // A message box with its own title and icon and a single OK button; waits.
    virtual void CaixaMensagem(const std::wstring& texto, const std::wstring& titulo,
                               Icone icone) = 0;
    // A question with its own title, the question icon and the buttons "Sim" and "Não" ("Não"
    // the default); waits. True only for "Sim"; a box that cannot be shown answers "Não".
    virtual bool Perguntar(const std::wstring& texto, const std::wstring& titulo) = 0;
    // The file-open dialog (read-only option hidden, several files allowed, the folder must
    // exist, resizable); the chosen (first) file's full path, or nothing when cancelled.
    virtual std::optional<std::wstring> EscolherArquivo(const DialogoAbrir& dialogo) = 0;
};

// The Win32 application object (tests build the in-memory one themselves). One per process.
std::unique_ptr<Aplicacao> CriarAplicacao();

// Virtual-key codes the launcher reacts to (the same values as Windows').
inline constexpr int kTeclaF1 = 0x70;
inline constexpr int kTeclaF7 = 0x76;
inline constexpr int kTeclaEnter = 0x0D;
inline constexpr int kTeclaEsc = 0x1B;
inline constexpr int kTeclaEspaco = 0x20;

}  // namespace plataforma
