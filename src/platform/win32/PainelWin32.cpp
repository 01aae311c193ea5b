// A panel: a borderless container of our own window class, filled with the background and
// drawing its transparent labels, which passes its children's notifications on to the form
// and is clicked as a whole.
#include <windows.h>

#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

void PainelWin32::Criar() {
    CriarJanela({.classe = kClassePainel,
                 .estilo = WS_CLIPCHILDREN,
                 .estiloEstendido = WS_EX_CONTROLPARENT,
                 .classePropria = true});
}

LRESULT PainelWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    if (LRESULT resultado = 0; Formulario().MensagemDeFilho(msg, wp, lp, resultado))
        return resultado;
    switch (msg) {
        case WM_ERASEBKGND:
            PreencherFundo(janela, reinterpret_cast<HDC>(wp));
            return 1;
        case WM_PAINT:
            Formulario().PintarContainer(janela, this);
            return 0;
        case WM_LBUTTONUP:
            Tratar([&] {
                if (AoClicar) AoClicar();
            });
            return 0;
        case WM_LBUTTONDBLCLK:
            Tratar([&] { DuploClique(); });
            return 0;
        default:
            return DefWindowProcW(janela, msg, wp, lp);
    }
}

}  // namespace plataforma::win32
