// The fitting of a button's caption into its text area, with the real font metrics.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

// Fits a caption into a button's text area: first the largest font, from the control's own
// size down to about three quarters of it (never under 8 table units at dpi), in which the
// caption fits as it is (wrapped at blanks when quebra, on one line otherwise); failing that,
// words too long for a line are cut into pieces that fit, again from the own size down.
// Remembers the last choice.
class AjusteDeLegenda {
public:
    // A caption to fit, in the control's own font, into its text area.
    struct Pedido {
        HFONT base = nullptr;
        std::wstring texto{};
        SIZE area{};
        bool quebra = false;  // wrapped at blanks
    };
    // The caption as it is drawn.
    struct Escolha {
        HFONT fonte;
        std::wstring texto;  // the caption, with line breaks inside overlong words
        bool quebra;         // wrapped at blanks
    };
    const Escolha& Escolher(HDC dc, const Pedido& pedido, int dpi);

private:
    DonoFonte menor_;
    Pedido pedido_;
    Escolha escolha_{nullptr, {}, false};
};

// Breaks every word of texto wider than largura, in fonte, into pieces that fit.
std::wstring PartirPalavrasLongas(HDC dc, HFONT fonte, const std::wstring& texto, int largura);

}  // namespace plataforma::win32
