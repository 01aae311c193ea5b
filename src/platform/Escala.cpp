/*
 * Converts lengths, rectangles and font heights between table units and pixels, and places whole
 * windows. MulDiv does the rounding for lengths and rectangles, while fonts use a truncating
 * division of their own. Every conversion passes its DPI through Dpi first, so the divisor is
 * never zero.
 */
#include "platform/Escala.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace plataforma {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t dividendo = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    if (divisor < 0) {
        divisor = -divisor;
        dividendo = -dividendo;
    }
    // Integer division drops the fraction, so half the divisor is added away from zero first: 2 at
    // 120 DPI is (240 + 48) / 96 = 3, and -2 gives -3.
    const std::int64_t meio = divisor / 2;
    const std::int64_t resultado =
        (dividendo >= 0 ? dividendo + meio : dividendo - meio) / divisor;
    if (resultado > std::numeric_limits<int>::max() ||
        resultado < -std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(resultado);
}

namespace {
int Dpi(int dpi) { return dpi > 0 ? dpi : kDpiPadrao; }
}  // namespace

int Escalar(int valor, int dpi) { return MulDiv(valor, Dpi(dpi), kDpiPadrao); }

int Desescalar(int pixels, int dpi) { return MulDiv(pixels, kDpiPadrao, Dpi(dpi)); }

Retangulo Escalar(const Retangulo& r, int dpi) {
    return {Escalar(r.esquerda, dpi), Escalar(r.topo, dpi), Escalar(r.largura, dpi),
            Escalar(r.altura, dpi)};
}

Retangulo Desescalar(const Retangulo& r, int dpi) {
    return {Desescalar(r.esquerda, dpi), Desescalar(r.topo, dpi), Desescalar(r.largura, dpi),
            Desescalar(r.altura, dpi)};
}

Fonte Escalar(Fonte fonte, int dpi) {
    // Truncates where MulDiv would round: 11 at 144 DPI gives 16, not 17.
    fonte.altura = static_cast<int>(static_cast<long long>(fonte.altura) * Dpi(dpi) / kDpiPadrao);
    return fonte;
}

Retangulo JanelaNaEscala(const Retangulo& externo, const Moldura& padrao, const Moldura& escala,
                         int dpi) {
    // An outer size smaller than the frame counts as an empty client area, not a negative one.
    const int largura = std::max(0, externo.largura - padrao.esquerda - padrao.direita);
    const int altura = std::max(0, externo.altura - padrao.topo - padrao.base);
    return {Escalar(externo.esquerda, dpi), Escalar(externo.topo, dpi),
            Escalar(largura, dpi) + escala.esquerda + escala.direita,
            Escalar(altura, dpi) + escala.topo + escala.base};
}

Retangulo DentroDe(const Retangulo& janela, const Retangulo& area) {
    Retangulo r = janela;
    // The maximum comes last, so a 1000-wide window in an 800-wide area at 0 goes from -200 back
    // to 0.
    r.esquerda = std::max(area.esquerda,
                          std::min(r.esquerda, area.esquerda + area.largura - r.largura));
    r.topo = std::max(area.topo, std::min(r.topo, area.topo + area.altura - r.altura));
    return r;
}

}  // namespace plataforma
