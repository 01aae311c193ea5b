// A group box: a container with a frame and a caption. The system's paints only its frame;
// in the look it is painted here whole.
#include <windows.h>

#include "platform/win32/DesenhosDoEstilo.h"
#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

void GrupoWin32::Criar() {
    CriarJanela({.classe = L"BUTTON",
                 .estilo = BS_GROUPBOX | WS_CLIPCHILDREN,
                 .estiloEstendido = WS_EX_CONTROLPARENT,
                 .desenhoClassico = true});
}

HBRUSH GrupoWin32::Cores(HDC dc) { return CoresDeLegenda(dc); }

LRESULT GrupoWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    if (LRESULT resultado = 0; Formulario().MensagemDeFilho(msg, wp, lp, resultado))
        return resultado;
    switch (msg) {
        case WM_PAINT:
            if (!desenhoProprio_) break;
            Pintar(janela, [&](HDC dc, const RECT& r) {
                DesenharGrupo(dc, r, Texto(), FonteUsada(), Tema().ParaDesenhar(), Dpi());
            });
            return 0;
        case WM_ERASEBKGND:
            // The system's frame leaves its inside to us; the look's WM_PAINT covers it all.
            if (!desenhoProprio_) PreencherFundo(janela, reinterpret_cast<HDC>(wp));
            return 1;
        case WM_LBUTTONDBLCLK:
            // A quick second click is one more click, not a separate notification.
            if (desenhoProprio_ && !AoDuploClique) msg = WM_LBUTTONDOWN;
            break;
        default:
            break;
    }
    return ControleWin32::Subclasse(janela, msg, wp, lp);
}

}  // namespace plataforma::win32
