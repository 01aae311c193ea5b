// The kinds of control of the Win32 window layer, one class each: how its window is made,
// how it is painted, what its messages do. Each is implemented in the file named after it
// (speed buttons with push buttons, radio buttons with check boxes); NovoControle is the one
// place that picks a kind.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/Janelas.h"
#include "platform/win32/AjusteDeLegenda.h"
#include "platform/win32/JanelasWin32.h"

namespace plataforma::win32 {

// The control of def's kind.
std::unique_ptr<ControleWin32> NovoControle(FormularioWin32& formulario, DefControle def,
                                            ControleWin32* pai, int id);

// A borderless container of our own window class.
class PainelWin32 final : public ControleWin32 {
public:
    using ControleWin32::ControleWin32;
    void Criar() override;
    LRESULT Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) override;
};

// A group box: a container with a frame and a caption.
class GrupoWin32 final : public ControleWin32 {
public:
    using ControleWin32::ControleWin32;
    void Criar() override;
    HBRUSH Cores(HDC dc) override;
    LRESULT Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) override;

private:
    const bool desenhoProprio_ = Tema().Definido();  // painted here, in the look
};

// A push button; in the look, drawn here (owner-drawn) and lit while the mouse is over it.
class BotaoWin32 : public ControleWin32 {
public:
    using ControleWin32::ControleWin32;
    void Criar() override;
    void Notificado(WORD codigo) override;
    bool Desenhar(const DRAWITEMSTRUCT& item) override;
    LRESULT Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    // BS_OWNERDRAW in the look, BS_PUSHBUTTON otherwise; multiline when its caption wraps.
    DWORD EstiloDeBotao() const;
    // Lights the button when the mouse comes over it, and puts it out when it leaves.
    void AcompanharMouse(HWND janela, UINT msg);
    // A flat button shows no face until the mouse is over it.
    virtual bool Plano() const { return false; }

    const bool desenhoProprio_ = Tema().Definido();

private:
    AjusteDeLegenda ajuste_;
    bool realce_ = false;  // the mouse is over it
};

// A flat button that never takes the focus: pressed and released by hand, not by the system.
class BotaoRapidoWin32 final : public BotaoWin32 {
public:
    using BotaoWin32::BotaoWin32;
    void Criar() override;
    void Notificado(WORD codigo) override;
    LRESULT Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    bool Plano() const override { return true; }

private:
    bool capturado_ = false;  // pressed with the mouse, which it holds until released
};

// Static text. A transparent label in the form or in a panel is part of that container's
// surface: the container draws its text over its own background, and the label's window
// (WS_EX_TRANSPARENT, so the container's painting is not clipped around it) keeps its place,
// caption and clicks but paints nothing itself. Such a label costs its window no paint of its
// own, and shows whatever the container paints beneath it.
class RotuloWin32 final : public ControleWin32 {
public:
    using ControleWin32::ControleWin32;
    using ControleWin32::Texto;
    void Criar() override;
    void Texto(const std::wstring& texto) override;
    // A label never takes the focus.
    void Focar() override {}
    void Notificado(WORD codigo) override;
    HBRUSH Cores(HDC dc) override;
    void DesenharNoContainer(HDC dc) override;
    LRESULT Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    void AjustarTamanho() override;

private:
    bool DesenhadoPeloContainer() const;
    // Where the label lies in its container's client area, in pixels.
    RECT NoContainer() const;
    // Has the container paint the place under the label again.
    void InvalidarNoContainer() const;
};

// A single-line edit field, with a password character and a length limit when set.
class EdicaoWin32 final : public ControleWin32 {
public:
    using ControleWin32::ControleWin32;
    void Criar() override;
    void SelecionarTudo() override;
    HBRUSH Cores(HDC dc) override;
};

// A check box.
class MarcacaoWin32 : public ControleWin32 {
public:
    using ControleWin32::ControleWin32;
    void Criar() override;
    bool Marcado() const override;
    void Marcado(bool marcado) override;
    void Notificado(WORD codigo) override;
    HBRUSH Cores(HDC dc) override;

protected:
    // Makes the button with the kind's style (BS_AUTOCHECKBOX, BS_RADIOBUTTON).
    void CriarCaixa(DWORD tipoDeBotao);
    void AjustarTamanho() override;
};

// A radio button: one checked per parent.
class RadioWin32 final : public MarcacaoWin32 {
public:
    using MarcacaoWin32::MarcacaoWin32;
    using MarcacaoWin32::Marcado;
    void Criar() override;
    void Marcado(bool marcado) override;
    void Acionar() override;
    LRESULT Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) override;
};

// A progress bar from 0 to 100; in the look, drawn here.
class BarraProgressoWin32 final : public ControleWin32 {
public:
    using ControleWin32::ControleWin32;
    void Criar() override;
    int Valor() const override;
    void Valor(int valor) override;
    LRESULT Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) override;
};

// A timer: no window, a SetTimer on its form's window under the control's id.
class TemporizadorWin32 final : public ControleWin32 {
public:
    using ControleWin32::ControleWin32;
    void Criar() override;
    bool Visivel() const override { return visivel_; }
    void Visivel(bool visivel) override { visivel_ = visivel; }
    bool Ativo() const override { return ativo_; }
    void Ativo(bool ativo) override;
    void Tique() override;

private:
    bool visivel_ = true;
    bool ativo_ = false;
};

}  // namespace plataforma::win32
