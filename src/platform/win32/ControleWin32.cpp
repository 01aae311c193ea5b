// What every kind of control of the window layer shares: one real window, whose window text
// is its caption, placed and sized in table units at its form's DPI.
#include "platform/win32/JanelasWin32.h"

#include <windows.h>
// after windows.h
#include <uxtheme.h>

#include <string>
#include <utility>

#include "platform/win32/CargaTardia.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/EscalaWin32.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

// Nothing is created here: the window comes later, in CriarJanela. The geometry is read from def_
// because def has already been moved from.
ControleWin32::ControleWin32(FormularioWin32& formulario, DefControle def, ControleWin32* pai,
                             int id)
    : formulario_(formulario),
      def_(std::move(def)),
      pai_(pai),
      id_(id),
      geometria_{def_.esquerda, def_.topo, def_.largura, def_.altura} {}

int ControleWin32::Dpi() const { return formulario_.Dpi(); }

int ControleWin32::Escalado(int valor) const { return Escalar(valor, Dpi()); }

void ControleWin32::CriarJanela(const Molde& molde) {
    const DWORD ws = WS_CHILD | WS_CLIPSIBLINGS | (def_.visivel ? WS_VISIBLE : 0) | molde.estilo;
    HWND pai = pai_ != nullptr ? pai_->Janela() : formulario_.Janela();
    const Retangulo r = Escalar(geometria_, Dpi());
    janela_ = DonoJanela(CreateWindowExW(molde.estiloEstendido, molde.classe, def_.texto.c_str(),
                                         ws, r.esquerda, r.topo, r.largura, r.altura, pai,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                                         Instancia(), this));
    hwnd_ = janela_.get();
    if (!janela_) throw ErroDoSistema("CreateWindowExW");
    if (!molde.classePropria) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        procedimentoDaClasse_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProcedimentoSubclasse)));
    }
    // Classic drawing keeps the look's colours on check boxes, radio buttons and frames.
    if (molde.desenhoClassico && Tema().Definido()) {
        static const auto definirTema =
            CarregarFuncao<decltype(&SetWindowTheme)>(L"uxtheme.dll", "SetWindowTheme");
        if (definirTema) definirTema(hwnd_, L"", L"");
    }
    AplicarFonte();
    if (def_.autoTamanho) AjustarTamanho();
}

void ControleWin32::AplicarFonte() {
    // A font of the control's own takes what it leaves open from the form's definition. Without
    // one, fonte_ stays empty and the form's font is used.
    if (def_.fonte)
        fonte_ = CriarFonte(Completar(*def_.fonte, formulario_.DefinicaoDaFonte()), Dpi());
    fonteUsada_ = fonte_ ? fonte_.get() : formulario_.FonteDoFormulario();
    // WM_SETFONT does not hand over ownership: fonte_ or the form must keep the font alive while
    // the control uses it.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonteUsada_), FALSE);
}

void ControleWin32::Reescalar() {
    if (!janela_) return;
    AplicarFonte();
    // Computed again from the table units, not from the current pixels, so rounding does not build
    // up over several DPI changes.
    const Retangulo r = Escalar(geometria_, Dpi());
    SetWindowPos(hwnd_, nullptr, r.esquerda, r.topo, r.largura, r.altura,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (def_.autoTamanho) AjustarTamanho();
}

// Once the window exists it holds the caption; changes made through the setter are not copied back
// to def_.
std::wstring ControleWin32::Texto() const {
    return janela_ ? TextoDaJanela(hwnd_) : def_.texto;
}

void ControleWin32::Texto(const std::wstring& texto) {
    if (!janela_) return;
    SetWindowTextW(hwnd_, texto.c_str());
    if (def_.autoTamanho) AjustarTamanho();
}

bool ControleWin32::Visivel() const { return janela_ && EVisivel(hwnd_); }

void ControleWin32::Visivel(bool visivel) {
    // Asking for the state it already has does nothing, which also spares the form a layout
    // notice.
    if (!janela_ || visivel == EVisivel(hwnd_)) return;
    HWND foco = GetFocus();
    // Taken before hiding, while the focus is still where the user left it. IsChild covers a
    // container whose inner control has the focus.
    const bool tinhaFoco = foco != nullptr && (foco == hwnd_ || IsChild(hwnd_, foco));
    // With WS_CLIPSIBLINGS a control does not paint where a sibling above it lies. One shown over
    // a visible sibling is therefore raised to the top; otherwise the stacking order is left
    // alone. Neither way activates it.
    if (visivel && SobreIrmaoVisivel())
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        ShowWindow(hwnd_, visivel ? SW_SHOWNA : SW_HIDE);
    if (!visivel) {
        formulario_.ControleEscondido(*this);
        // Otherwise the keys would keep going to a window nobody sees.
        if (tinhaFoco) SetFocus(formulario_.Janela());
    }
    formulario_.TamanhoDeFilhoMudou(pai_);
}

// Every window in a container is one of the form's controls: the form's own list is walked,
// which unlike the system's list of siblings costs no trip to the window server under Wine.
bool ControleWin32::SobreIrmaoVisivel() const {
    RECT meu, outro, comum;
    // Both rectangles are in screen coordinates, so they compare directly. Controls that only
    // touch do not count: spans of 0 to 100 and 100 to 200 share an edge but no area, and
    // IntersectRect returns false.
    GetWindowRect(hwnd_, &meu);
    for (const auto& irmao : formulario_.Controles()) {
        if (irmao.get() == this || irmao->pai_ != pai_ || !irmao->janela_ ||
            !IsWindowVisible(irmao->hwnd_))
            continue;
        GetWindowRect(irmao->hwnd_, &outro);
        if (IntersectRect(&comum, &meu, &outro)) return true;
    }
    return false;
}

void ControleWin32::Mover(int largura, int altura) {
    SetWindowPos(hwnd_, nullptr, 0, 0, largura, altura,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    formulario_.TamanhoDeFilhoMudou(pai_);
}

// The width is in table units and is kept even without a window, for CriarJanela to use. With one,
// the height stays at its present pixels instead of being scaled again from geometria_.
void ControleWin32::Largura(int largura) {
    geometria_.largura = largura;
    if (janela_) Mover(Escalado(largura), Pixels().altura);
}

void ControleWin32::Posicionar(int esquerda, int topo) {
    geometria_.esquerda = esquerda;
    geometria_.topo = topo;
    if (!janela_) return;
    SetWindowPos(hwnd_, nullptr, Escalado(esquerda), Escalado(topo), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    formulario_.TamanhoDeFilhoMudou(pai_);
}

Retangulo ControleWin32::Limites() const {
    // Mover resizes the window without touching geometria_, so an existing window is measured
    // instead.
    return janela_ ? Desescalar(Pixels(), Dpi()) : geometria_;
}

Retangulo ControleWin32::Pixels() const {
    if (!janela_) return Escalar(geometria_, Dpi());
    RECT r;
    GetWindowRect(hwnd_, &r);
    // Passing two points converts the rectangle from screen to parent coordinates. With the
    // parent's client area at (200, 100), a window at 210, 120, 290, 145 becomes left 10, top 20,
    // width 80, height 25.
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void ControleWin32::Focar() {
    if (!janela_ || !NaTela()) return;
    // Before the form is first shown the request is only left with it, instead of moving the focus
    // now.
    if (formulario_.AindaNaoMostrado())
        formulario_.FocoPendente(this);
    else
        SetFocus(hwnd_);
}

void ControleWin32::Habilitado(bool habilitado) {
    if (!janela_) return;
    // A disabled window that holds the focus keeps it and swallows the keys: hand it back.
    if (!habilitado && GetFocus() == hwnd_) SetFocus(formulario_.Janela());
    EnableWindow(hwnd_, habilitado ? TRUE : FALSE);
}

// A visible control inside a hidden container is not on screen, so the whole chain of parents is
// asked.
bool ControleWin32::NaTela() const {
    for (const ControleWin32* c = this; c != nullptr; c = c->pai_)
        if (!c->Visivel()) return false;
    return true;
}

bool ControleWin32::ParadaDeTabulacao() const {
    return janela_ && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_TABSTOP) != 0 &&
           IsWindowEnabled(hwnd_);
}

void ControleWin32::Acionar() {
    // The handler still runs after the form is told to close, so FecharModal must not destroy this
    // control. A result of 0 closes nothing.
    if (def_.resultadoModal != 0) formulario_.FecharModal(def_.resultadoModal);
    if (AoClicar) AoClicar();
}

void ControleWin32::DuploClique() {
    if (AoDuploClique) AoDuploClique();
}

HBRUSH ControleWin32::Cores(HDC) {
    return Tema().Ativa() != nullptr ? Tema().PincelDeFundo() : nullptr;
}

LRESULT ControleWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    // The double click is swallowed only when a handler is set; otherwise the class treats it as
    // usual.
    if (msg == WM_LBUTTONDBLCLK && AoDuploClique) {
        Tratar([&] { DuploClique(); });
        return 0;
    }
    return Padrao(janela, msg, wp, lp);
}

COLORREF ControleWin32::CorDoTexto(COLORREF padrao) const {
    const auto& cor = def_.corTexto;
    return cor ? Rgb(*cor) : padrao;
}

HBRUSH ControleWin32::CoresDeLegenda(HDC dc) const {
    const Paleta* p = Tema().Ativa();
    if (p == nullptr) return nullptr;
    // A disabled box keeps its caption readable but dimmed, as the look does for buttons.
    SetTextColor(dc, janela_ && !IsWindowEnabled(hwnd_) ? Rgb(p->textoDesabilitado)
                                                       : CorDoTexto(Rgb(p->texto)));
    SetBkColor(dc, Rgb(p->fundo));
    return Tema().PincelDeFundo();
}

// Usable only for controls hooked in CriarJanela, where procedimentoDaClasse_ is set.
LRESULT ControleWin32::Padrao(HWND janela, UINT msg, WPARAM wp, LPARAM lp) const {
    return CallWindowProcW(procedimentoDaClasse_, janela, msg, wp, lp);
}

LRESULT ControleWin32::FimDaSubclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    // The class procedure goes back before the pointer is cleared, so the subclass procedure never
    // meets an empty pointer in between. The message at hand still reaches the class.
    SetWindowLongPtrW(janela, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedimentoDaClasse_));
    SetWindowLongPtrW(janela, GWLP_USERDATA, 0);
    return CallWindowProcW(procedimentoDaClasse_, janela, msg, wp, lp);
}

void ControleWin32::PreencherFundo(HWND janela, HDC dc) const {
    RECT r;
    GetClientRect(janela, &r);
    FillRect(dc, &r, Tema().PincelDeFundo());
}

}  // namespace plataforma::win32
