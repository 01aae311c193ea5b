// The contract tests' driver for the Win32 backend: real windows, real messages.
#include <windows.h>

#include <utility>

#include "JanelasDeTeste.h"
#include "contrato/MotorJanelas.h"
#include "platform/win32/JanelasWin32.h"

namespace contrato {
namespace {

using plataforma::win32::ControleWin32;
using plataforma::win32::FormularioWin32;

HWND Janela(plataforma::Formulario& f) { return dynamic_cast<FormularioWin32&>(f).Janela(); }

// Runs once from the next message loop, whichever it is (the main one or a modal run): a
// thread timer's procedure is called by DispatchMessage once the loop has nothing more
// urgent, so the window that loop serves is shown and active by then.
std::function<void()> gPendente;

void CALLBACK AoTempo(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    std::exchange(gPendente, {})();
}

void NaProximaVolta(std::function<void()> acao) {
    gPendente = std::move(acao);
    SetTimer(nullptr, 0, 1, AoTempo);
}

class MotorWin32 final : public MotorJanelas {
public:
    plataforma::Aplicacao& App() override { return *app_; }
    void AplicarEstiloDoLancador() override { plataforma::AplicarEstiloDoLancador(*app_); }
    void DuranteModal(plataforma::Formulario& dialogo,
                      std::function<void(plataforma::Formulario&)> acao) override {
        NaProximaVolta([&dialogo, acao = std::move(acao)] { acao(dialogo); });
    }
    void DuranteLaco(std::function<void()> acao) override { NaProximaVolta(std::move(acao)); }
    // A speed button is pressed and released with the mouse; the others take BM_CLICK, which
    // does the same for them.
    void Clicar(plataforma::Controle& controle) override {
        const auto& c = dynamic_cast<ControleWin32&>(controle);
        if (c.Tipo() == plataforma::TipoControle::BotaoRapido) {
            SendMessageW(c.Janela(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            SendMessageW(c.Janela(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        } else {
            SendMessageW(c.Janela(), BM_CLICK, 0, 0);
        }
        app_->ProcessarMensagens();
    }
    // Posted, not sent: Enter and Esc of a modal window are read from the queue by its loop.
    void Tecla(plataforma::Formulario&, int codigoTecla) override {
        const HWND foco = GetFocus();
        PostMessageW(foco, WM_KEYDOWN, static_cast<WPARAM>(codigoTecla), 1);
        PostMessageW(foco, WM_KEYUP, static_cast<WPARAM>(codigoTecla), 0xC0000001);
        app_->ProcessarMensagens();
    }
    void Ativar(plataforma::Formulario& janela) override {
        SetActiveWindow(Janela(janela));
        app_->ProcessarMensagens();
    }
    bool Ativa(plataforma::Formulario& janela) override {
        return GetActiveWindow() == Janela(janela);
    }
    bool Bloqueada(plataforma::Formulario& janela) override {
        return !IsWindowEnabled(Janela(janela));
    }
    // What Windows sends when the window is dragged onto a monitor of another scale: the new
    // DPI and a suggested rectangle, the old one scaled.
    void MudarDpi(plataforma::Formulario& janela, int dpi) override {
        const auto& f = dynamic_cast<FormularioWin32&>(janela);
        RECT r;
        GetWindowRect(f.Janela(), &r);
        r.right = r.left + MulDiv(r.right - r.left, dpi, f.Dpi());
        r.bottom = r.top + MulDiv(r.bottom - r.top, dpi, f.Dpi());
        SendMessageW(f.Janela(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
        app_->ProcessarMensagens();
    }
    plataforma::Retangulo ClienteNaTela(plataforma::Formulario& janela) override {
        RECT r;
        GetClientRect(Janela(janela), &r);
        return {0, 0, r.right, r.bottom};
    }
    plataforma::Retangulo JanelaNaTela(plataforma::Formulario& janela) override {
        RECT r;
        GetWindowRect(Janela(janela), &r);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    int LarguraDaTela() override { return GetSystemMetrics(SM_CXSCREEN); }
    plataforma::Retangulo NaTela(plataforma::Controle& controle) override {
        return dynamic_cast<ControleWin32&>(controle).Pixels();
    }
    int AlturaDaFonte(plataforma::Controle& controle) override {
        const HWND c = dynamic_cast<ControleWin32&>(controle).Janela();
        LOGFONTW lf{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    }

private:
    std::unique_ptr<plataforma::Aplicacao> app_ = plataforma::CriarAplicacao();
};

}  // namespace

std::unique_ptr<MotorJanelas> NovoMotor() { return std::make_unique<MotorWin32>(); }

}  // namespace contrato
