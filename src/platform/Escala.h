// Display scale. Forms are tables in units of 1/96 inch (the pixels of a 100 % screen); the
// backends turn them into pixels of the window's DPI with these rules, so that a window has
// the same physical size at every scale.
#pragma once

#include "platform/Janelas.h"

namespace plataforma {

// The DPI of a 100 % screen, the unit of every form table.
inline constexpr int kDpiPadrao = 96;

// a * b / c rounded to the nearest integer, halves away from zero, without overflow; -1 when
// c is 0 or the result does not fit in an int (the rule of Windows' MulDiv).
int MulDiv(int a, int b, int c);

// A length of the tables in pixels at dpi, and back. A dpi of 0 or less counts as 96.
int Escalar(int valor, int dpi);
int Desescalar(int pixels, int dpi);
// Position and size alike.
Retangulo Escalar(const Retangulo& r, int dpi);
Retangulo Desescalar(const Retangulo& r, int dpi);
// The font's height at dpi, rounded down: text never outgrows the scaled room the table gave
// it (a line of 11 units in a 13-unit gap stays inside it at 150 %). A height of 0 (the
// form's font) stays 0.
Fonte Escalar(Fonte fonte, int dpi);

// Thickness of a window's frame on each side (caption bar included in topo), in pixels.
struct Moldura {
    int esquerda = 0, topo = 0, direita = 0, base = 0;
};

// A window's outer rectangle given in table units, in pixels at dpi: its position scales,
// its client area (the outer size less the frame at 96 DPI) scales, and the frame at dpi is
// added around it, so that the client area is exactly the table's at every scale.
Retangulo JanelaNaEscala(const Retangulo& externo, const Moldura& molduraPadrao,
                         const Moldura& molduraNaEscala, int dpi);

// The rectangle moved (never resized) so that it lies inside area; where it is larger than
// area, its left and top edges are kept on the area's, where the window's close and exit
// controls are.
Retangulo DentroDe(const Retangulo& janela, const Retangulo& area);

}  // namespace plataforma
