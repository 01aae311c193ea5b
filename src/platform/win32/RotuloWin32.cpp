// A label: static text that reports its clicks and can be transparent over its parent.
#include <windows.h>

#include <string>

#include "platform/win32/JanelasEstilo.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

void RotuloWin32::Criar() {
    CriarJanela({.classe = L"STATIC",
                 .estilo = static_cast<DWORD>(
                     SS_NOTIFY | (Definicao().quebraTexto ? SS_LEFT : SS_LEFTNOWORDWRAP))});
}

void RotuloWin32::Texto(const std::wstring& texto) {
    HWND janela = Janela();
    if (janela == nullptr) return;
    SetWindowTextW(janela, texto.c_str());
    // A transparent label leaves its old text behind unless the parent repaints.
    RECT r;
    GetWindowRect(janela, &r);
    MapWindowPoints(nullptr, GetParent(janela), reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(GetParent(janela), &r, TRUE);
    if (Definicao().autoTamanho) AjustarTamanho();
}

void RotuloWin32::Notificado(WORD codigo) {
    if (codigo == STN_CLICKED) Tratar([&] { Acionar(); });
    if (codigo == STN_DBLCLK) Tratar([&] { DuploClique(); });
}

HBRUSH RotuloWin32::Cores(HDC dc) {
    const Paleta* p = PaletaAtiva();
    SetTextColor(dc, CorDoTexto(p != nullptr ? p->texto : GetSysColor(COLOR_BTNTEXT)));
    SetBkColor(dc, CorDeFundo());
    if (Definicao().transparente) SetBkMode(dc, TRANSPARENT);
    return PincelDeFundo();
}

// Its double click comes as STN_DBLCLK, through Notificado.
LRESULT RotuloWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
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
