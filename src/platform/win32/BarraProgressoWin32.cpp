// A progress bar from 0 to 100. The system's bar keeps its own colours: in the look, the
// bar is drawn here.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <algorithm>

#include "platform/win32/DesenhosDoEstilo.h"
#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

void BarraProgressoWin32::Criar() {
    CriarJanela({.classe = PROGRESS_CLASSW, .estilo = PBS_SMOOTH});
    SendMessageW(Janela(), PBM_SETRANGE32, 0, 100);
}

int BarraProgressoWin32::Valor() const {
    return static_cast<int>(SendMessageW(Janela(), PBM_GETPOS, 0, 0));
}

void BarraProgressoWin32::Valor(int valor) {
    SendMessageW(Janela(), PBM_SETPOS, static_cast<WPARAM>(std::clamp(valor, 0, 100)), 0);
}

LRESULT BarraProgressoWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    if (const Paleta* cores = Tema().Ativa(); cores != nullptr) {
        if (msg == WM_ERASEBKGND) return 1;  // WM_PAINT covers it all
        if (msg == WM_PAINT) {
            Pintar(janela,
                   [&](HDC dc, const RECT& r) { DesenharBarra(dc, r, Valor(), *cores, Dpi()); });
            return 0;
        }
    }
    return ControleWin32::Subclasse(janela, msg, wp, lp);
}

}  // namespace plataforma::win32
