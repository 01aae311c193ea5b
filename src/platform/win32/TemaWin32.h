// The look an application paints its windows with: the palette it applied, the brushes made
// from it, and whether the system runs in high-contrast mode, in which windows keep the
// system's colours. Each application owns its own (AplicacaoWin32::Tema); its forms and their
// controls reach it through their application, which made them: a control takes from it when
// it is made whether the look draws it, and its colours at every paint.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/Paleta.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

// True while the system runs in high-contrast mode.
bool AltoContraste();

// A colour of the palette as GDI takes it.
inline COLORREF Rgb(Cor cor) { return RGB(cor.r, cor.g, cor.b); }

class TemaWin32 {
public:
    // Makes paleta the look (nothing: the system's look). Windows created afterwards draw
    // with it.
    void Definir(const std::optional<Paleta>& paleta);
    // Whether a palette is set (buttons created now are owner-drawn).
    bool Definido() const { return paleta_.has_value(); }
    // The palette to paint with now: nullptr without a look or in high-contrast mode.
    const Paleta* Ativa() const { return paleta_ && !altoContraste_ ? &*paleta_ : nullptr; }
    // The colours of the controls that the look draws itself: the active palette, or in
    // high-contrast mode the system's colours in the palette's roles.
    Paleta ParaDesenhar() const;
    // Reads the high-contrast setting again (after WM_SETTINGCHANGE).
    void ReavaliarContraste() { altoContraste_ = AltoContraste(); }

    // Background colour and brush of windows, panels and labels.
    COLORREF CorDeFundo() const;
    HBRUSH PincelDeFundo() const;
    // Edit fields in the look (only while Ativa() is set).
    HBRUSH PincelDeCampo() const;

private:
    std::optional<Paleta> paleta_;
    bool altoContraste_ = false;
    DonoPincel fundo_, campo_;
};

}  // namespace plataforma::win32
