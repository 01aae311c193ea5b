// The program's own look: a palette read from a resource of the executable, the brushes made
// from it, and the drawing of owner-drawn buttons. While no palette is applied, or while the
// system runs in high-contrast mode, windows keep the system's colours.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

struct Paleta {
    COLORREF fundo;              // window and panel background
    COLORREF texto;              // labels, check boxes, group boxes
    COLORREF botao;              // push button face
    COLORREF botaoRealce;        // face under the mouse
    COLORREF botaoPressionado;   // face while pressed
    COLORREF botaoBorda;         // outline of a button
    COLORREF botaoBrilho;        // the light line along a button's upper edge
    COLORREF textoBotao;         // caption of a button
    COLORREF foco;               // ring around the focused button
    COLORREF campo;              // edit field background
    COLORREF textoCampo;         // edit field text
    COLORREF textoDesabilitado;  // caption of a disabled control
};

// Reads "name = #RRGGBB" lines; blank lines and lines starting with '#' or ';' are skipped.
// Nothing when a line is malformed, a name unknown or a colour missing.
std::optional<Paleta> LerPaleta(std::string_view texto);

// The text of the look's resource (type "ESTILO", named after the look in capitals with
// blanks as underscores), or nothing when the executable does not carry it.
std::optional<std::string> RecursoDeEstilo(const std::wstring& nome);

// True while the system runs in high-contrast mode.
bool AltoContraste();

// Makes the palette the process's look (nothing: the system's look). Windows created
// afterwards draw with it.
void DefinirPaleta(const std::optional<Paleta>& paleta);
// Whether a palette is set (buttons created now are owner-drawn).
bool EstiloDefinido();
// The palette to paint with now: nullptr without a look or in high-contrast mode.
const Paleta* PaletaAtiva();
// Reads the high-contrast setting again (after WM_SETTINGCHANGE).
void ReavaliarContraste();

// Background colour and brush of windows, panels and labels.
COLORREF CorDeFundo();
HBRUSH PincelDeFundo();
// Edit fields in the look (only while PaletaAtiva() is set).
HBRUSH PincelDeCampo();

struct EstadoBotao {
    bool focado = false;
    bool pressionado = false;
    bool realce = false;  // the mouse is over it
    bool desabilitado = false;
    bool plano = false;   // speed button: no face until the mouse is over it
};

// Fits a caption into a button's text area: first the largest font, from the control's own
// size down to about three quarters of it (never under 8 table units at dpi), in which the caption fits as it is (wrapped at
// blanks when quebra, on one line otherwise); failing that, words too long for a line are
// cut into pieces that fit, again from the own size down. Remembers the last choice.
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

// The area inside a button of that size (pixels at dpi) in which its caption is laid out.
SIZE AreaDeTexto(SIZE botao, int dpi);

// Every drawing below is in pixels at dpi: lines, corners and margins scale with it.

// Draws a button of the look into dc over r (double-buffered): face, outline, focus ring,
// and the caption centred in the area.
void DesenharBotao(HDC dc, const RECT& r, const AjusteDeLegenda::Escolha& legenda,
                   const EstadoBotao& estado, int dpi);

// Draws a group box of the look into dc over its client rectangle r: background, a thin
// frame, and the caption (if any) over the frame's top line.
void DesenharGrupo(HDC dc, const RECT& r, const std::wstring& texto, HFONT fonte, int dpi);

// Draws a progress bar of the look into dc over r: the field, a frame, and the part done
// (valor, 0 to 100) in the focus colour.
void DesenharBarra(HDC dc, const RECT& r, int valor, int dpi);

}  // namespace plataforma::win32
