/*
 * Paints buttons, group boxes and progress bars with GDI in the colours of a palette. A button is
 * composed off screen in a shared BufferDePintura, in layers whose order matters: background,
 * clipped face, outline, caption, then one copy to the screen. Group boxes and bars are drawn
 * straight into the target. Fills and outlines use the device context's own brush and pen, whose
 * colour has to be set before each use because the previous step may have changed it.
 */
#include "platform/win32/DesenhosDoEstilo.h"

#include <algorithm>

#include "platform/Escala.h"
#include "platform/win32/TemaWin32.h"

namespace plataforma::win32 {

namespace {

// Weighted average per channel: 0 gives a, 256 gives b. With channels 200 and 100 and a weight of
// 110, (200 * 146 + 100 * 110) / 256 gives 157.
COLORREF Mistura(COLORREF a, COLORREF b, int partesDeB /* of 256 */) {
    auto canal = [&](int ca, int cb) { return (ca * (256 - partesDeB) + cb * partesDeB) / 256; };
    return RGB(canal(GetRValue(a), GetRValue(b)), canal(GetGValue(a), GetGValue(b)),
               canal(GetBValue(a), GetBValue(b)));
}

// A rounded outline `espessura` pixels thick along the inside of r, in the current pen's
// colour.
void ContornoArredondado(HDC dc, const RECT& r, int canto, int espessura) {
    // Each pass draws one pixel further in. RoundRect takes the corner's diameter, so an inset of
    // 1 on both sides takes 2 off it: a corner of 7 is followed by one of 5.
    for (int i = 0; i < espessura; ++i)
        RoundRect(dc, r.left + i, r.top + i, r.right - i, r.bottom - i, std::max(0, canto - 2 * i),
                  std::max(0, canto - 2 * i));
}

// Fills r with one colour (the device context's own brush, which needs no brush of its own).
void Preencher(HDC dc, const RECT& r, COLORREF cor) {
    SetDCBrushColor(dc, cor);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

}  // namespace

HDC BufferDePintura::Preparar(HDC dc, int w, int h) {
    if (!memoria_) memoria_ = DonoDC(CreateCompatibleDC(dc));
    // Each dimension grows by itself: 100 x 40 followed by 60 x 50 gives 100 x 50. If the bitmap
    // cannot be made, the empty owner makes the next call try again.
    if (!bitmap_ || w > largura_ || h > altura_) {
        largura_ = std::max(w, largura_);
        altura_ = std::max(h, altura_);
        // Made from dc, not from memoria_: a new memory context holds a monochrome bitmap, and one
        // compatible with it would have no colours.
        bitmap_ = DonoBitmap(CreateCompatibleBitmap(dc, largura_, altura_));
    }
    return memoria_ && bitmap_ ? memoria_.get() : nullptr;
}

SIZE AreaDeTexto(SIZE botao, int dpi) {
    return {std::max(0L, botao.cx - Escalar(8, dpi)), std::max(0L, botao.cy - Escalar(6, dpi))};
}

void DesenharBotao(HDC dc, const RECT& r, const AjusteDeLegenda::Escolha& legenda,
                   const EstadoBotao& estado, const Paleta& cores, BufferDePintura& buffer,
                   int dpi) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int canto = Escalar(7, dpi);
    if (w <= 0 || h <= 0) return;

    HDC mem = buffer.Preparar(dc, w, h);
    if (mem == nullptr) return;
    Selecao selecaoBitmap(mem, buffer.Bitmap());

    const COLORREF fundo = Rgb(cores.fundo);
    // The whole rectangle is filled because the buffer still holds the last button drawn, which
    // would show outside the rounded corners.
    Preencher(mem, {0, 0, w, h}, fundo);

    // A speed button sits flat on its background, in a face halfway to a button's.
    const bool semFace = estado.plano && !estado.realce && !estado.pressionado;
    COLORREF face = Rgb(estado.pressionado ? cores.botaoPressionado
                        : estado.realce    ? cores.botaoRealce
                                           : cores.botao);
    if (semFace) face = Mistura(fundo, Rgb(cores.botao), 110);

    // Face: a soft vertical gradient inside rounded corners.
    DonoRegiao contorno(CreateRoundRectRgn(0, 0, w + 1, h + 1, canto, canto));
    SelectClipRgn(mem, contorno.get());
    const COLORREF cima = estado.pressionado ? Mistura(face, RGB(0, 0, 0), 24)
                                             : Mistura(face, RGB(255, 255, 255), 18);
    const COLORREF baixo = estado.pressionado ? face : Mistura(face, RGB(0, 0, 0), 22);
    // The weight runs from 0 on the first row to 256 on the last; with h = 25, row 12 gets 128. A
    // height of 1 would divide by zero, hence the test.
    for (int y = 0; y < h; ++y)
        Preencher(mem, {0, y, w, y + 1},
                  semFace ? face : Mistura(cima, baixo, h > 1 ? y * 256 / (h - 1) : 0));
    if (!estado.pressionado && !semFace) {
        const int linha = Escalar(1, dpi);
        Preencher(mem, {Escalar(3, dpi), linha, w - Escalar(3, dpi), 2 * linha},
                  Rgb(cores.botaoBrilho));
    }
    // The clip has to go before the outline is drawn, and must not stay in the shared context for
    // the next button.
    SelectClipRgn(mem, nullptr);

    // Outline, and a ring twice as thick in the accent colour while focused.
    {
        // Without the null brush, RoundRect would fill its inside and cover the face.
        Selecao pincel(mem, GetStockObject(NULL_BRUSH));
        Selecao caneta(mem, GetStockObject(DC_PEN));
        SetDCPenColor(mem, Rgb(estado.focado ? cores.foco : cores.botaoBorda));
        ContornoArredondado(mem, {0, 0, w, h}, canto, Escalar(estado.focado ? 2 : 1, dpi));
    }

    // Caption, centred as a block in the text area.
    const SIZE area = AreaDeTexto({w, h}, dpi);
    const std::wstring& texto = legenda.texto;
    Selecao selecaoFonte(mem, legenda.fonte);
    const UINT formato = DT_CENTER | (legenda.quebra ? DT_WORDBREAK : DT_SINGLELINE);
    RECT medida{0, 0, area.cx, 0};
    DrawTextW(mem, texto.c_str(), static_cast<int>(texto.size()), &medida, formato | DT_CALCRECT);
    // A caption taller than the area is held to its height, so it starts at the area's top and is
    // cut off at the bottom.
    const int alturaTexto = std::min<int>(medida.bottom - medida.top, area.cy);
    const int desvio = estado.pressionado ? Escalar(1, dpi) : 0;
    RECT caixa{(w - area.cx) / 2 + desvio, (h - alturaTexto) / 2 + desvio, 0, 0};
    caixa.right = caixa.left + area.cx;
    caixa.bottom = caixa.top + alturaTexto;
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, Rgb(estado.desabilitado ? cores.textoDesabilitado : cores.textoBotao));
    DrawTextW(mem, texto.c_str(), static_cast<int>(texto.size()), &caixa, formato);

    BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, SRCCOPY);
}

void DesenharGrupo(HDC dc, const RECT& r, const std::wstring& texto, HFONT fonte,
                   const Paleta& cores, int dpi) {
    const COLORREF fundo = Rgb(cores.fundo);
    Preencher(dc, r, fundo);
    Selecao selecaoFonte(dc, fonte);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Puts the frame's top line at half the caption's height; without a caption the frame uses the
    // full rectangle.
    const int meio = texto.empty() ? 0 : tm.tmHeight / 2;

    Selecao pincel(dc, GetStockObject(NULL_BRUSH));
    Selecao caneta(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, Mistura(fundo, Rgb(cores.texto), 70));
    ContornoArredondado(dc, {r.left, r.top + meio, r.right, r.bottom}, Escalar(5, dpi),
                        Escalar(1, dpi));
    if (texto.empty()) return;

    const int margem = Escalar(8, dpi);
    RECT caixa{r.left + margem, r.top, r.right - margem, r.top + tm.tmHeight};
    RECT medida = caixa;
    DrawTextW(dc, texto.c_str(), static_cast<int>(texto.size()), &medida,
              DT_SINGLELINE | DT_CALCRECT);
    caixa.right = std::min(caixa.right, medida.right + Escalar(4, dpi));
    // Erases the frame's line behind the caption. The box ends a little past the measured text,
    // but never beyond the right margin, where the ellipsis takes over.
    Preencher(dc, caixa, fundo);
    caixa.left += Escalar(2, dpi);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Rgb(cores.texto));
    DrawTextW(dc, texto.c_str(), static_cast<int>(texto.size()), &caixa,
              DT_SINGLELINE | DT_END_ELLIPSIS);
}

void DesenharBarra(HDC dc, const RECT& r, int valor, const Paleta& cores, int dpi) {
    Preencher(dc, r, Rgb(cores.campo));
    RECT cheio = r;
    InflateRect(&cheio, -Escalar(2, dpi), -Escalar(2, dpi));
    // Out-of-range values are clamped: 150 fills the bar like 100. In a bar too small for its
    // margins the width is not positive, and the test below skips the fill.
    cheio.right = cheio.left + MulDiv(cheio.right - cheio.left, std::clamp(valor, 0, 100), 100);
    if (cheio.right > cheio.left) Preencher(dc, cheio, Rgb(cores.foco));
    // Set again here because Preencher leaves its own colour in the brush. FrameRect draws one
    // pixel, so thickness comes from repeating it inwards.
    SetDCBrushColor(dc, Rgb(cores.botaoBorda));
    RECT moldura = r;
    for (int i = Escalar(1, dpi); i > 0; --i) {
        FrameRect(dc, &moldura, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        InflateRect(&moldura, -1, -1);
    }
}

}  // namespace plataforma::win32
