// Push buttons and speed buttons. In the look both are owner-drawn (DesenharBotao) and lit
// while the mouse is over them.
#include <windows.h>

#include <string>

#include "platform/win32/DesenhosDoEstilo.h"
#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

void BotaoWin32::Criar() {
    CriarJanela({.classe = L"BUTTON", .estilo = WS_TABSTOP | EstiloDeBotao()});
}

DWORD BotaoWin32::EstiloDeBotao() const {
    return (desenhoProprio_ ? BS_OWNERDRAW : BS_PUSHBUTTON) |
           (Definicao().quebraTexto ? BS_MULTILINE : 0);
}

void BotaoWin32::Notificado(WORD codigo) {
    if (codigo == BN_CLICKED) Tratar([&] { Acionar(); });
}

bool BotaoWin32::Desenhar(const DRAWITEMSTRUCT& item) {
    if (!desenhoProprio_) return false;
    // No button shows more than a few dozen characters; laying out a caption of megabytes
    // would freeze the window, so only its start is drawn.
    constexpr std::size_t kMaisQueCabe = 400;
    std::wstring texto = Texto();
    if (texto.size() > kMaisQueCabe) texto = texto.substr(0, kMaisQueCabe) + L"\u2026";
    const SIZE tamanho{item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top};
    const auto& legenda = ajuste_.Escolher(item.hDC,
                                           {.base = FonteUsada(),
                                            .texto = std::move(texto),
                                            .area = AreaDeTexto(tamanho, Dpi()),
                                            .quebra = Definicao().quebraTexto},
                                           Dpi());
    EstadoBotao estado;
    estado.focado = (item.itemState & ODS_FOCUS) != 0;
    estado.pressionado = (item.itemState & ODS_SELECTED) != 0;
    estado.desabilitado = (item.itemState & ODS_DISABLED) != 0;
    estado.realce = realce_;
    estado.plano = Plano();
    DesenharBotao(item.hDC, item.rcItem, legenda, estado, Tema().ParaDesenhar(),
                  Formulario().Aplicativo().BufferDosBotoes(), Dpi());
    return true;
}

void BotaoWin32::AcompanharMouse(HWND janela, UINT msg) {
    if (msg == WM_MOUSEMOVE && !realce_) {
        realce_ = true;
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, janela, 0};
        TrackMouseEvent(&tme);
        InvalidateRect(janela, nullptr, FALSE);
    } else if (msg == WM_MOUSELEAVE) {
        realce_ = false;
        InvalidateRect(janela, nullptr, FALSE);
    }
}

LRESULT BotaoWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    // An owner-drawn button takes a quick second click for a double click: it is one more
    // click, unless a double click has a handler of its own.
    if (msg == WM_LBUTTONDBLCLK && desenhoProprio_ && !AoDuploClique) msg = WM_LBUTTONDOWN;
    AcompanharMouse(janela, msg);
    return ControleWin32::Subclasse(janela, msg, wp, lp);
}

// ---------------------------------------------------------------------------------------
// Speed buttons

void BotaoRapidoWin32::Criar() {
    CriarJanela({.classe = L"BUTTON", .estilo = EstiloDeBotao()});
}

// Its click is the mouse released over it (Subclasse); BN_CLICKED would count it twice.
void BotaoRapidoWin32::Notificado(WORD) {}

LRESULT BotaoRapidoWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDBLCLK) {
        if (AoDuploClique) {
            Tratar([&] { DuploClique(); });
            return 0;
        }
        msg = WM_LBUTTONDOWN;  // a quick second click is one more click
    }
    AcompanharMouse(janela, msg);
    // Pressed and released by hand, so that it never takes the focus.
    switch (msg) {
        case WM_LBUTTONDOWN:
            SetCapture(janela);
            capturado_ = true;
            SendMessageW(janela, BM_SETSTATE, TRUE, 0);
            return 0;
        case WM_MOUSEMOVE:
            if (capturado_) {
                POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
                RECT r;
                GetClientRect(janela, &r);
                SendMessageW(janela, BM_SETSTATE, PtInRect(&r, pt), 0);
            }
            return 0;
        case WM_LBUTTONUP: {
            if (!capturado_) return 0;
            const bool dentro = (SendMessageW(janela, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
            capturado_ = false;
            ReleaseCapture();
            SendMessageW(janela, BM_SETSTATE, FALSE, 0);
            if (dentro) Tratar([&] { Acionar(); });
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (capturado_) {
                capturado_ = false;
                SendMessageW(janela, BM_SETSTATE, FALSE, 0);
            }
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            return 0;
        default:
            return Padrao(janela, msg, wp, lp);
    }
}

}  // namespace plataforma::win32
