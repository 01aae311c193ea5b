// The window layer on Win32: one real window per control, whose window text is its caption.
// Shared by the files that implement it; nothing portable includes this.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Escala.h"
#include "platform/Janelas.h"
#include "platform/Texto.h"
#include "platform/win32/DesenhosDoEstilo.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/TemaWin32.h"

namespace plataforma::win32 {

constexpr wchar_t kClassePainel[] = L"ZarparPainel";

class AplicacaoWin32;
class FormularioWin32;
class ControleWin32;

HINSTANCE Instancia();

bool EVisivel(HWND janela);

Fonte Completar(Fonte fonte, const Fonte& base);

// The font at dpi (its height is given in table units).
DonoFonte CriarFonte(const Fonte& f, int dpi);

std::wstring TextoDaJanela(HWND janela);

// Window classes and procedures. Every control's window keeps its ControleWin32 in
// GWLP_USERDATA, which the system's own classes leave to the program: reading it costs no
// trip to the window server, where a window property or the common controls' subclassing
// (a property read on every message) does under Wine.
LRESULT CALLBACK ProcedimentoPainel(HWND janela, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ProcedimentoSubclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp);
void RegistrarClasse(const std::wstring& nome, WNDPROC procedimento);

// ---------------------------------------------------------------------------------------

class AplicacaoWin32 final : public Aplicacao {
public:
    AplicacaoWin32();
    ~AplicacaoWin32() override;

    bool AplicarEstilo(const std::wstring& nome) override;
    std::unique_ptr<Formulario> CriarFormulario(const DefFormulario& def,
                                                Formulario* dono) override;
    void Executar(Formulario& principal, const std::function<void()>& quandoOcioso) override;
    void Terminar() override;
    void ProcessarMensagens() override;
    void DescartarEntrada() override;
    std::wstring Titulo() const override;
    void MostrarMensagem(const std::wstring& texto) override;
    void CaixaMensagem(const std::wstring& texto, const std::wstring& titulo,
                       Icone icone) override;
    bool Perguntar(const std::wstring& texto, const std::wstring& titulo) override;
    std::optional<std::wstring> EscolherArquivo(const DialogoAbrir& dialogo) override;

    // Runs a handler of a window event; an error that escapes it is shown, as the loop
    // cannot pass it on.
    template <typename F>
    void Tratar(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            CaixaMensagem(MensagemDe(e), Titulo(), Icone::Erro);
        } catch (...) {
            CaixaMensagem(L"Erro inesperado.", Titulo(), Icone::Erro);
        }
    }
    // One message of any loop: the keys of a modal window first, then the usual way.
    void Despachar(MSG& msg);
    bool Terminando() const { return terminando_; }
    void MarcarTerminando() { terminando_ = true; }
    void Registrar(FormularioWin32* f) { formularios_.push_back(f); }
    void Remover(FormularioWin32* f) { std::erase(formularios_, f); }
    FormularioWin32* FormularioDe(HWND janela) const;
    void EstiloDoSistemaMudou();
    // The look of this application's windows, which its forms and controls paint with.
    TemaWin32& Tema() { return tema_; }
    const TemaWin32& Tema() const { return tema_; }
    // The off-screen picture that this application's owner-drawn buttons are drawn into.
    BufferDePintura& BufferDosBotoes() { return bufferDosBotoes_; }

private:
    HWND DonoDeDialogo() const;
    // MessageBoxW owned by the active window (task-modal when there is none); its answer.
    int Caixa(const std::wstring& texto, const std::wstring& titulo, UINT tipo) const;

    TemaWin32 tema_;
    BufferDePintura bufferDosBotoes_;
    bool terminando_ = false;
    FormularioWin32* principal_ = nullptr;
    std::vector<FormularioWin32*> formularios_;
};

// ---------------------------------------------------------------------------------------

// What every kind of control shares: its place in its parent, caption, visibility and font.
// What differs by kind (how its window is made and painted, what it does with its messages)
// is the kind's own class (TiposDeControleWin32.h); NovoControle picks it.
class ControleWin32 : public Controle {
public:
    ControleWin32(FormularioWin32& formulario, DefControle def, ControleWin32* pai, int id);
    // Makes the control's window (a timer has none: it starts running).
    virtual void Criar() = 0;

    const DefControle& Definicao() const override { return def_; }
    std::wstring Texto() const override;
    void Texto(const std::wstring& texto) override;
    bool Visivel() const override;
    void Visivel(bool visivel) override;
    int Largura() const override { return Limites().largura; }
    void Largura(int largura) override;
    void Posicionar(int esquerda, int topo) override;
    // The kinds that have these override them; the others answer as Controle says.
    bool Marcado() const override { return false; }
    void Marcado(bool) override {}
    int Valor() const override { return 0; }
    void Valor(int) override {}
    bool Ativo() const override { return false; }
    void Ativo(bool) override {}
    void SelecionarTudo() override {}
    Retangulo Limites() const override;
    void Focar() override;
    bool Focado() const override { return janela_ && GetFocus() == hwnd_; }
    bool Habilitado() const override { return !janela_ || IsWindowEnabled(hwnd_); }
    void Habilitado(bool habilitado) override;

    // Limites in pixels of the form's DPI.
    Retangulo Pixels() const;

    HWND Janela() const { return hwnd_; }
    int Id() const { return id_; }
    TipoControle Tipo() const { return def_.tipo; }
    ControleWin32* Pai() const { return pai_; }
    bool NaTela() const;
    // An enabled control of a kind made with WS_TABSTOP.
    bool ParadaDeTabulacao() const;
    // Lays the control out again at its form's DPI, with its font made for that DPI.
    void Reescalar();

    // What the form passes on to the control.
    // A click landed (its notification, Enter or Esc in a modal window).
    virtual void Acionar();
    void DuploClique();
    // WM_COMMAND from its window, with the notification code.
    virtual void Notificado(WORD /*codigo*/) {}
    // A timer's period ran out.
    virtual void Tique() {}
    // WM_DRAWITEM; false when the program does not draw this control.
    virtual bool Desenhar(const DRAWITEMSTRUCT& /*item*/) { return false; }
    // WM_CTLCOLOR*: the brush to paint with, or nullptr for the system's default.
    virtual HBRUSH Cores(HDC dc);
    // Draws the control into its container's dc, in the container's coordinates, when the
    // container draws it (a transparent label); the others draw themselves.
    virtual void DesenharNoContainer(HDC /*dc*/) {}
    // Every message of its window: the subclass procedure, or a panel's own class's.
    virtual LRESULT Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp);
    // WM_NCDESTROY of a subclassed window: its class's procedure back in place, the link to
    // this control cut.
    LRESULT FimDaSubclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp);

protected:
    // How a kind's window is made.
    struct Molde {
        const wchar_t* classe;
        DWORD estilo = 0;  // besides WS_CHILD, WS_CLIPSIBLINGS and WS_VISIBLE when visible
        DWORD estiloEstendido = 0;
        bool classePropria = false;    // its class's procedure reaches the control: no subclass
        bool desenhoClassico = false;  // in the look, drawn without the theme
    };
    // Makes the window, gives it its font and, for autoTamanho, its size.
    void CriarJanela(const Molde& molde);
    // autoTamanho: takes the size the caption needs. Kinds that do not fit theirs keep it.
    virtual void AjustarTamanho() {}

    FormularioWin32& Formulario() const { return formulario_; }
    // The look of its form's application.
    const TemaWin32& Tema() const;
    int Dpi() const;
    int Escalado(int valor) const;
    HFONT FonteUsada() const { return fonteUsada_; }
    // Position and size in table units, as last set.
    const Retangulo& Geometria() const { return geometria_; }
    // Sizes the window (pixels) and lets an auto-sized parent follow.
    void Mover(int largura, int altura);
    // Runs a handler of a window event the way the application does.
    template <typename F>
    void Tratar(F&& f);
    // The table's text colour when it sets one, padrao otherwise.
    COLORREF CorDoTexto(COLORREF padrao) const;
    // Check boxes, radio buttons and group boxes: in the look, their caption in the table's
    // colour or the look's, on the look's background; nullptr outside it.
    HBRUSH CoresDeLegenda(HDC dc) const;
    // The system's handling of a subclassed control's message: its class's own procedure.
    LRESULT Padrao(HWND janela, UINT msg, WPARAM wp, LPARAM lp) const;
    // Fills the client area with the background.
    void PreencherFundo(HWND janela, HDC dc) const;
    // WM_PAINT done wholly by desenhar(dc, client rectangle).
    template <typename F>
    static void Pintar(HWND janela, F&& desenhar);

private:
    void AplicarFonte();
    // Whether it overlaps a visible control of the same parent.
    bool SobreIrmaoVisivel() const;

    FormularioWin32& formulario_;
    DefControle def_;
    ControleWin32* pai_;
    int id_;
    Retangulo geometria_;   // position and size in table units, as last set
    DonoJanela janela_;
    HWND hwnd_ = nullptr;
    WNDPROC procedimentoDaClasse_ = nullptr;  // the procedure the subclass passes messages on to
    DonoFonte fonte_;       // its own font; none: the form's
    HFONT fonteUsada_ = nullptr;
};

// ---------------------------------------------------------------------------------------

class FormularioWin32 final : public Formulario {
public:
    FormularioWin32(AplicacaoWin32& aplicacao, DefFormulario def, FormularioWin32* dono);
    ~FormularioWin32() override;

    const DefFormulario& Definicao() const override { return def_; }
    Controle& operator[](IdControle id) override;
    Retangulo Limites() const override;
    void Limites(const Retangulo& limites) override;
    int LarguraTela() const override;
    void Mostrar() override;
    void Esconder() override;
    bool Visivel() const override { return visivel_; }
    void Fechar() override;
    int MostrarModal() override;
    void FecharModal(int resultado) override;
    bool FocoNoFormulario() const override { return GetFocus() == hwnd_; }
    Retangulo MedirTexto(const std::wstring& texto) const override;

    HWND Janela() const { return hwnd_; }
    // The DPI the window is laid out at.
    int Dpi() const { return dpi_; }
    HFONT FonteDoFormulario() const { return fonte_.get(); }
    const Fonte& DefinicaoDaFonte() const { return fonteDef_; }
    AplicacaoWin32& Aplicativo() const { return aplicacao_; }
    bool Fechado() const { return fechado_; }
    bool EmModal() const { return emModal_; }
    bool AindaNaoMostrado() const { return !jaAtivado_ && !IsWindowVisible(hwnd_); }
    void FocoPendente(ControleWin32* c) { focoPendente_ = c; }
    void ControleEscondido(ControleWin32& c);
    void TamanhoDeFilhoMudou(ControleWin32* pai);
    ControleWin32* PorJanela(HWND janela) const;
    // The WM_PAINT of a container of ours (the form, container nullptr, or a panel): its
    // background, then the visible controls that it draws itself.
    void PintarContainer(HWND janela, const ControleWin32* container);
    const std::vector<std::unique_ptr<ControleWin32>>& Controles() const { return controles_; }
    // Enter, Esc and Tab in a modal window; true when the key was used.
    bool TeclaModal(const MSG& msg);
    // Messages that children send to their parent, whichever container they sit in.
    bool MensagemDeFilho(UINT msg, WPARAM wp, LPARAM lp, LRESULT& resultado);
    LRESULT Procedimento(UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK ProcedimentoEstatico(HWND, UINT, WPARAM, LPARAM);

private:
    void Ativado();
    // Takes a new DPI: fonts made again, every control and the window's size scaled anew,
    // the window placed at `onde` (pixels) or where it is.
    void Reescalar(int dpi, std::optional<POINT> onde);
    // Auto-sized panels take the size of their contents, once every control is in place.
    void AjustarPaineis();
    Moldura MolduraNa(int dpi) const;
    // Moves and sizes the window to r (pixels), its client area r less this DPI's frame.
    void Colocar(const Retangulo& r);

    AplicacaoWin32& aplicacao_;
    DefFormulario def_;
    FormularioWin32* dono_;
    Fonte fonteDef_;
    int dpi_ = kDpiPadrao;
    DWORD estilo_ = 0, estiloEstendido_ = 0;
    DonoFonte fonte_;
    HWND hwnd_ = nullptr;  // known from WM_NCCREATE on, before janela_ takes it over
    DonoJanela janela_;
    std::vector<std::unique_ptr<ControleWin32>> controles_;
    ControleWin32* focoPendente_ = nullptr;
    bool visivel_ = false, jaAtivado_ = false, fechado_ = false;
    bool criando_ = true;  // panels size themselves once, after all controls exist
    bool emModal_ = false;
    int resultadoModal_ = 0;
};

// ---------------------------------------------------------------------------------------

template <typename F>
void ControleWin32::Tratar(F&& f) {
    formulario_.Aplicativo().Tratar(std::forward<F>(f));
}

inline const TemaWin32& ControleWin32::Tema() const { return formulario_.Aplicativo().Tema(); }

template <typename F>
void ControleWin32::Pintar(HWND janela, F&& desenhar) {
    const DCDePintura dc(janela);
    RECT r;
    GetClientRect(janela, &r);
    desenhar(dc.get(), r);
}

}  // namespace plataforma::win32
