// TFprincipal: the launcher window. One big button per configured module (F1 to F7), the exit
// button below them, and update-and-launch, which refreshes a module's local copy from the
// server folder and starts it.
#pragma once

#include <memory>
#include <string>

#include "AtualizaEInicia.h"
#include "platform/Janelas.h"
#include "platform/Sistema.h"
#include "senha/SenhaEsperada.h"

inline constexpr wchar_t kAcessando[] = L"Acessando";
inline constexpr wchar_t kMsgSemPermissao[] =
    L"Você não tem permissão para alterar as configurações da aplicação!";

// ExitWindowsEx flag: end the session of the logged-on user.
inline constexpr unsigned kEncerrarSessaoLogoff = 0;  // EWX_LOGOFF

// Asks Windows to end the session with these ExitWindowsEx flags. On the NT family it first
// enables the shutdown privilege of the process; a failure there does not stop the request,
// and nothing is reported either way.
void ExitSession(plataforma::Sistema& sistema, unsigned flags);

// Average character size of a font, the unit of dialog layouts.
struct TamanhoCaractere {
    int largura = 0;  // width of "A".."Z" "a".."z" divided by 52, remainder dropped
    int altura = 0;   // height of that text
    bool operator==(const TamanhoCaractere&) const = default;
};

// The password dialog as data, laid out in dialog units of a font with that average size.
plataforma::DefFormulario DefDialogoSenha(const std::wstring& caption, const std::wstring& prompt,
                                          TamanhoCaractere media);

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

    // A modal dialog asking for a password; true only when confirmed with "Ok" and the typed
    // text is the expected password. Cancel, Esc or closing the dialog compare nothing.
    bool AskPassword(const std::wstring& caption, const std::wstring& prompt,
                     const senha::SenhaEsperada& expected);
    // The average character size of the canvas's font.
    static TamanhoCaractere AverageCharSize(const plataforma::Formulario& canvas);

private:
    void Lancar(int numeroBotao);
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
