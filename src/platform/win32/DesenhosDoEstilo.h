// How the look draws the controls that it paints itself: owner-drawn buttons, group boxes and
// progress bars, in the colours given (TemaWin32::ParaDesenhar). Every drawing is in pixels at
// dpi: lines, corners and margins scale with it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/Paleta.h"
#include "platform/win32/AjusteDeLegenda.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

struct EstadoBotao {
    bool focado = false;
    bool pressionado = false;
    bool realce = false;  // the mouse is over it
    bool desabilitado = false;
    bool plano = false;   // speed button: no face until the mouse is over it
};

// The off-screen picture a button is drawn into before it goes on the screen in one copy, so
// that it never flickers. One for all the buttons of an application, kept and grown to the
// largest asked for: making a device context and a bitmap for every paint costs more than the
// drawing itself.
class BufferDePintura {
public:
    // A memory device context for a w x h picture compatible with dc; nullptr if none can be
    // made. Its bitmap is Bitmap(), to be selected into it while drawing.
    HDC Preparar(HDC dc, int w, int h);
    HBITMAP Bitmap() const { return bitmap_.get(); }

private:
    DonoDC memoria_;
    DonoBitmap bitmap_;
    int largura_ = 0, altura_ = 0;
};

// The area inside a button of that size (pixels at dpi) in which its caption is laid out.
SIZE AreaDeTexto(SIZE botao, int dpi);

// Draws a button of the look into dc over r, through buffer: face, outline, focus ring, and
// the caption centred in the area.
void DesenharBotao(HDC dc, const RECT& r, const AjusteDeLegenda::Escolha& legenda,
                   const EstadoBotao& estado, const Paleta& cores, BufferDePintura& buffer,
                   int dpi);

// Draws a group box of the look into dc over its client rectangle r: background, a thin
// frame, and the caption (if any) over the frame's top line.
void DesenharGrupo(HDC dc, const RECT& r, const std::wstring& texto, HFONT fonte,
                   const Paleta& cores, int dpi);

// Draws a progress bar of the look into dc over r: the field, a frame, and the part done
// (valor, 0 to 100) in the focus colour.
void DesenharBarra(HDC dc, const RECT& r, int valor, const Paleta& cores, int dpi);

}  // namespace plataforma::win32
