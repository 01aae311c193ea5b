// What a contract test needs of a window backend beyond the portable interface: the user's
// hand (clicks, keys, another window taking the activation) and a view of the window
// manager's state (active, disabled). Each test binary supplies the driver of its backend;
// the contract tests in ContratoJanelas_test.cpp run unchanged against both.
#pragma once

#include <functional>
#include <memory>

#include "platform/Janelas.h"

namespace contrato {

class MotorJanelas {
public:
    virtual ~MotorJanelas() = default;

    virtual plataforma::Aplicacao& App() = 0;
    // Puts on the launcher's own look, as the program does at start-up; the driver takes it
    // off again when it goes.
    virtual void AplicarEstiloDoLancador() = 0;
    // Runs acao inside the next modal run of dialogo, once it is shown and active.
    virtual void DuranteModal(plataforma::Formulario& dialogo,
                              std::function<void(plataforma::Formulario&)> acao) = 0;
    // Runs acao inside the next run of the message loop (Executar).
    virtual void DuranteLaco(std::function<void()> acao) = 0;
    // A mouse click on a push button or a check box.
    virtual void Clicar(plataforma::Controle& controle) = 0;
    // A key pressed while the window is active: it goes to whoever holds the focus there.
    virtual void Tecla(plataforma::Formulario& janela, int codigoTecla) = 0;
    // The window becomes the active one, as a click on its frame would make it.
    virtual void Ativar(plataforma::Formulario& janela) = 0;
    virtual bool Ativa(plataforma::Formulario& janela) = 0;
    // Disabled: clicks and keys do not reach it (the owner of a modal run).
    virtual bool Bloqueada(plataforma::Formulario& janela) = 0;
    // The window moves to a monitor of another scale.
    virtual void MudarDpi(plataforma::Formulario& janela, int dpi) = 0;
    // As the screen shows them, in pixels: the client area's size, a control's rectangle in
    // its parent's client area, and the pixel height of the font it draws with.
    virtual plataforma::Retangulo ClienteNaTela(plataforma::Formulario& janela) = 0;
    // The window's outer rectangle on the screen, and the primary screen's width, in pixels.
    virtual plataforma::Retangulo JanelaNaTela(plataforma::Formulario& janela) = 0;
    virtual int LarguraDaTela() = 0;
    virtual plataforma::Retangulo NaTela(plataforma::Controle& controle) = 0;
    virtual int AlturaDaFonte(plataforma::Controle& controle) = 0;
};

// The driver of the backend this test binary is built with.
std::unique_ptr<MotorJanelas> NovoMotor();

}  // namespace contrato
