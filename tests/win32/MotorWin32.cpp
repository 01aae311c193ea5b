// The contract tests' driver for the Win32 backend: real windows, real messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "JanelasDeTeste.h"
#include "contrato/MotorJanelas.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/JanelasWin32.h"
#include "platform/win32/Recursos.h"

namespace contrato {
namespace {

using plataforma::win32::ControleWin32;
using plataforma::win32::DonoJanela;
using plataforma::win32::FormularioWin32;

HWND Janela(plataforma::Formulario& f) { return dynamic_cast<FormularioWin32&>(f).Janela(); }

// Runs an action as the first message that the next message loop takes, whichever loop it is
// (the main one or a modal run): a message posted to a message-only window of the driver's.
// A loop takes posted messages before it looks at the window system's own events again, so
// the action sees the windows as the program's calls left them. Not a timer: Wine reads the
// X server's events before it hands out a timer, and under Xvfb, with no window manager, the
// focus-out of a window hidden just before can arrive after the next one is shown. When
// Wine's request to focus the owner did not take (it stamps the request with the thread's
// last message time, which the X server may refuse), the X focus is on the root by then, and
// Wine gives the activation to the desktop: a key pressed then reaches nobody.
class ProximaVolta {
public:
    ProximaVolta() {
        plataforma::win32::RegistrarClasse(kClasse, Procedimento);
        janela_ = DonoJanela(CreateWindowExW(0, kClasse, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                             plataforma::win32::Instancia(), nullptr));
        if (!janela_) throw plataforma::win32::ErroDoSistema("CreateWindowExW");
        SetWindowLongPtrW(janela_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ProximaVolta(const ProximaVolta&) = delete;
    ProximaVolta& operator=(const ProximaVolta&) = delete;

    void Agendar(std::function<void()> acao) {
        pendente_ = std::move(acao);
        PostMessageW(janela_.get(), kRodar, 0, 0);
    }

private:
    static constexpr wchar_t kClasse[] = L"ZarparProximaVolta";
    static constexpr UINT kRodar = WM_APP;

    static LRESULT CALLBACK Procedimento(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg != kRodar) return DefWindowProcW(janela, msg, wp, lp);
        auto* volta = reinterpret_cast<ProximaVolta*>(GetWindowLongPtrW(janela, GWLP_USERDATA));
        if (volta != nullptr && volta->pendente_) std::exchange(volta->pendente_, {})();
        return 0;
    }

    std::function<void()> pendente_;
    DonoJanela janela_;
};

class MotorWin32 final : public MotorJanelas {
public:
    plataforma::Aplicacao& App() override { return *app_; }
    void AplicarEstiloDoLancador() override { plataforma::AplicarEstiloDoLancador(*app_); }
    void DuranteModal(plataforma::Formulario& dialogo,
                      std::function<void(plataforma::Formulario&)> acao) override {
        proximaVolta_.Agendar([&dialogo, acao = std::move(acao)] {
            const auto& d = dynamic_cast<FormularioWin32&>(dialogo);
            EXPECT_TRUE(d.EmModal() && IsWindowVisible(d.Janela()))
                << "the action came before the dialog's modal run: it would close nothing";
            acao(dialogo);
        });
    }
    void DuranteLaco(std::function<void()> acao) override { proximaVolta_.Agendar(std::move(acao)); }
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
    void Tecla(plataforma::Formulario& janela, int codigoTecla) override {
        HWND foco = GetFocus();
        if (GetActiveWindow() != Janela(janela) || foco == nullptr) {
            // Posted to nobody, the key would leave a modal run waiting for ever.
            ADD_FAILURE() << "a key for a window that is not the active one";
            foco = Janela(janela);
        }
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
    ProximaVolta proximaVolta_;
};

}  // namespace

std::unique_ptr<MotorJanelas> NovoMotor() { return std::make_unique<MotorWin32>(); }

}  // namespace contrato
