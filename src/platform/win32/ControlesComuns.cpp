#include "platform/win32/ControlesComuns.h"

// after windows.h
#include <commctrl.h>

#include <algorithm>

#include "platform/win32/CargaTardia.h"
#include "platform/win32/TemaWin32.h"

namespace plataforma::win32 {

namespace {

// The activation context of the controls' manifest, made once for the process; null when the
// program has no such manifest.
HANDLE Contexto() {
    static const HANDLE contexto = [] {
        ACTCTXW pedido{};
        pedido.cbSize = sizeof pedido;
        pedido.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
        pedido.hModule = GetModuleHandleW(nullptr);
        pedido.lpResourceName = MAKEINTRESOURCEW(ZARPAR_MANIFESTO_CONTROLES_COMUNS);
        const HANDLE criado = CreateActCtxW(&pedido);
        return criado == INVALID_HANDLE_VALUE ? nullptr : criado;
    }();
    return contexto;
}

// Loads comctl32 while the context is active, so that version 6 is the one loaded. Where it
// cannot be loaded, making a control of its classes fails and says so.
void IniciarControles() {
    static const bool iniciados = [] {
        const auto iniciar = CarregarFuncao<decltype(&InitCommonControlsEx)>(
            L"comctl32.dll", "InitCommonControlsEx");
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
        return iniciar != nullptr && iniciar(&icc) != FALSE;
    }();
    (void)iniciados;
}

}  // namespace

AtivacaoDosControlesComuns::AtivacaoDosControlesComuns() {
    if (const HANDLE contexto = Contexto(); contexto != nullptr)
        ativa_ = ActivateActCtx(contexto, &cookie_) != FALSE;
    IniciarControles();
}

AtivacaoDosControlesComuns::~AtivacaoDosControlesComuns() {
    if (ativa_) DeactivateActCtx(0, cookie_);
}

bool PrecisaDosControlesComuns(const DefFormulario& def, const TemaWin32& tema) {
    return std::any_of(def.controles.begin(), def.controles.end(), [&](const DefControle& c) {
        switch (c.tipo) {
            case TipoControle::Painel:
            case TipoControle::Rotulo:
            case TipoControle::Temporizador:
                return false;
            case TipoControle::Botao:
            case TipoControle::BotaoRapido:
                return !tema.Definido();  // owner-drawn in the look
            default:
                return true;
        }
    });
}

}  // namespace plataforma::win32
