// TFprincipal: the launcher window. One big button per configured module (F1 to F7), the exit
// button below them, and update-and-launch, which refreshes a module's local copy from the
// server folder and starts it.
#pragma once

#include <memory>
#include <string>

#include "platform/Janelas.h"
#include "platform/Sistema.h"

inline constexpr wchar_t kAcessando[] = L"Acessando";
inline constexpr wchar_t kMsgSemPermissao[] =
    L"Você não tem permissão para alterar as configurações da aplicação!";

// ExitWindowsEx flag: end the session of the logged-on user.
inline constexpr unsigned kEncerrarSessaoLogoff = 0;  // EWX_LOGOFF

// Asks Windows to end the session with these ExitWindowsEx flags, after enabling the shutdown
// privilege of the process; a failure there does not stop the request, and nothing is
// reported either way.
void ExitSession(plataforma::Sistema& sistema, unsigned flags);

// The launcher window's control table.
plataforma::DefFormulario DefFprincipal();

class TFprincipal {
public:
    // Builds the window from its table, shows it and refreshes it from config.txt.
    TFprincipal(plataforma::Aplicacao& aplicacao, plataforma::Sistema& sistema);
    ~TFprincipal();
    TFprincipal(const TFprincipal&) = delete;
    TFprincipal& operator=(const TFprincipal&) = delete;

    plataforma::Formulario& Janela() { return *form_; }
    bool RemoteMode() const { return remoteMode_; }
    bool RestRouter() const { return restRouter_; }

    // Empty, or one space followed by the launcher's first argument; ends every command line.
    std::wstring parametrosStr;

    // Update-and-launch: makes the local copy of abrir equal to the server's and starts it;
    // during a launch from a button the button shows the copy's progress. The result is
    // always empty.
    std::wstring abrirexe(const std::wstring& abrir);

    void FormShow();
    void FormActivate();
    void Timer1Timer();
    void FormDblClick();
    void FormKeyDown(int codigoTecla);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    // The refresh: rebuilds the module buttons, the switches, the size and the position.
    void lbAtualizaTelaClick();

private:
    void Lancar(int numeroBotao);
    // While a launch runs, clicks, F-keys, the double click, "Configurar" and the timer's
    // refresh are ignored: the copy's repaints let them through.
    bool EmLancamento() const { return botaoEmLancamento_ != nullptr; }
    plataforma::Controle& Botao(int numero);

    plataforma::Aplicacao& aplicacao_;
    plataforma::Sistema& sistema_;
    std::unique_ptr<plataforma::Formulario> form_;
    bool remoteMode_ = false;
    bool restRouter_ = false;
    // The button of the launch under way; while set, further launches are ignored.
    plataforma::Controle* botaoEmLancamento_ = nullptr;
    std::wstring SavedCaption;
};
