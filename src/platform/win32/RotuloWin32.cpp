// A label: static text that reports its clicks and can be transparent over its parent.
#include <windows.h>

#include <string>

#include "platform/win32/Recursos.h"
#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

namespace {

// The system label's own layout of its text: left-aligned, tabs expanded, '&' marking the
// mnemonic; wrapped at blanks for SS_LEFT.
UINT FormatoDoTexto(bool quebra) { return DT_LEFT | DT_EXPANDTABS | (quebra ? DT_WORDBREAK : 0); }

}  // namespace

void RotuloWin32::Criar() {
    CriarJanela({.classe = L"STATIC",
                 .estilo = static_cast<DWORD>(
                     SS_NOTIFY | (Definicao().quebraTexto ? SS_LEFT : SS_LEFTNOWORDWRAP)),
                 .estiloEstendido =
                     static_cast<DWORD>(DesenhadoPeloContainer() ? WS_EX_TRANSPARENT : 0)});
}

bool RotuloWin32::DesenhadoPeloContainer() const {
    return Definicao().transparente && (Pai() == nullptr || Pai()->Tipo() == TipoControle::Painel);
}

RECT RotuloWin32::NoContainer() const {
    const Retangulo p = Pixels();
    return {p.esquerda, p.topo, p.esquerda + p.largura, p.topo + p.altura};
}

void RotuloWin32::InvalidarNoContainer() const {
    const RECT r = NoContainer();
    InvalidateRect(GetParent(Janela()), &r, TRUE);
}

void RotuloWin32::Texto(const std::wstring& texto) {
    HWND janela = Janela();
    if (janela == nullptr) return;
    SetWindowTextW(janela, texto.c_str());
    // A transparent label leaves its old text behind unless its container paints that place
    // again; one that the container draws gets its new text from there too.
    InvalidarNoContainer();
    if (Definicao().autoTamanho) AjustarTamanho();
}

void RotuloWin32::Notificado(WORD codigo) {
    if (codigo == STN_CLICKED) Tratar([&] { Acionar(); });
    if (codigo == STN_DBLCLK) Tratar([&] { DuploClique(); });
}

HBRUSH RotuloWin32::Cores(HDC dc) {
    const TemaWin32& tema = Tema();
    const Paleta* p = tema.Ativa();
    SetTextColor(dc, CorDoTexto(p != nullptr ? Rgb(p->texto) : GetSysColor(COLOR_BTNTEXT)));
    SetBkColor(dc, tema.CorDeFundo());
    if (Definicao().transparente) SetBkMode(dc, TRANSPARENT);
    return tema.PincelDeFundo();
}

// Drawn as the system draws a label's text, in the colours it would ask its parent for.
void RotuloWin32::DesenharNoContainer(HDC dc) {
    if (!DesenhadoPeloContainer()) return;
    RECT r = NoContainer();
    const int estado = SaveDC(dc);
    SelectObject(dc, FonteUsada());
    Cores(dc);
    if (!IsWindowEnabled(Janela())) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const std::wstring texto = Texto();
    DrawTextW(dc, texto.c_str(), static_cast<int>(texto.size()), &r,
              FormatoDoTexto(Definicao().quebraTexto));
    RestoreDC(dc, estado);
    // Already on the screen: its own window has nothing left to paint.
    ValidateRect(Janela(), nullptr);
}

// Its double click comes as STN_DBLCLK, through Notificado. A label that its container draws
// hands any painting of its own over to the container.
LRESULT RotuloWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT && DesenhadoPeloContainer()) {
        InvalidarNoContainer();
        ValidateRect(janela, nullptr);
        return 0;
    }
    return Padrao(janela, msg, wp, lp);
}

void RotuloWin32::AjustarTamanho() {
    const DCDeMedida dc;
    Selecao selecao(dc.get(), FonteUsada());
    const std::wstring texto = Texto();
    const bool quebra = Definicao().quebraTexto;
    RECT r{0, 0, quebra ? Escalado(Geometria().largura) : 0, 0};
    DrawTextW(dc.get(), texto.empty() ? L" " : texto.c_str(), texto.empty() ? 1 : -1, &r,
              DT_CALCRECT | (quebra ? DT_WORDBREAK : DT_SINGLELINE));
    Mover(texto.empty() ? 0 : r.right - r.left, r.bottom - r.top);
}

}  // namespace plataforma::win32
