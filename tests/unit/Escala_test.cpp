// The display-scale rule of the window layer: table units (1/96 inch) to pixels at a DPI.
#include <gtest/gtest.h>

#include "platform/Escala.h"

namespace plataforma {
namespace {

// The launcher's module button, its F-key label, the buttons' font and the launcher
// with one module (outer 130 x 185 at 96 DPI, inside a frame of 3, 22, 3, 3 that grows with
// the DPI), at the scales a screen is commonly set to.
TEST(Escala, TabelasEFontesEscalamEmCadaDpiComum) {
    struct Caso {
        int dpi;
        Retangulo botao, rotulo;
        int fonte;
        Retangulo janela;
    };
    const Moldura padrao{3, 22, 3, 3};
    const Caso casos[] = {
        {.dpi = 96, .botao = {9, 12, 105, 73}, .rotulo = {53, 87, 14, 16}, .fonte = 15,
         .janela = {447, 200, 130, 185}},
        {.dpi = 120, .botao = {11, 15, 131, 91}, .rotulo = {66, 109, 18, 20}, .fonte = 18,
         .janela = {559, 250, 163, 232}},
        {.dpi = 144, .botao = {14, 18, 158, 110}, .rotulo = {80, 131, 21, 24}, .fonte = 22,
         .janela = {671, 300, 196, 278}},
        {.dpi = 192, .botao = {18, 24, 210, 146}, .rotulo = {106, 174, 28, 32}, .fonte = 30,
         .janela = {894, 400, 260, 370}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(Escalar(Retangulo{9, 12, 105, 73}, c.dpi), c.botao);
        EXPECT_EQ(Escalar(Retangulo{53, 87, 14, 16}, c.dpi), c.rotulo);
        EXPECT_EQ(Escalar(Fonte{L"Tahoma", 15, true}, c.dpi), (Fonte{L"Tahoma", c.fonte, true}));
        const Moldura naEscala{Escalar(3, c.dpi), Escalar(22, c.dpi), Escalar(3, c.dpi),
                               Escalar(3, c.dpi)};
        const Retangulo janela =
            JanelaNaEscala({447, 200, 130, 185}, padrao, naEscala, c.dpi);
        EXPECT_EQ(janela, c.janela);
        // Client area exactly the table's, scaled: 124 x 160 at 96 DPI.
        EXPECT_EQ(janela.largura - 2 * naEscala.esquerda, Escalar(124, c.dpi));
        EXPECT_EQ(janela.altura - naEscala.topo - naEscala.base, Escalar(160, c.dpi));
    }
}

TEST(Escala, ValoresEstranhosContinuamUsaveis) {
    EXPECT_EQ(Escalar(Fonte{L"MS Sans Serif", 0, false}, 144).altura, 0) << "the form's font";
    EXPECT_EQ(Escalar(11, 72), 8);
    EXPECT_EQ(Escalar(Fonte{L"MS Sans Serif", 11, false}, 144).altura, 16) << "rounded down";
    EXPECT_EQ(Escalar(11, 480), 55);
    EXPECT_EQ(Escalar(11, 0), 11) << "no DPI known: 96";
    EXPECT_EQ(Desescalar(165, 144), 110);
    EXPECT_EQ(MulDiv(7, 3, 2), 11) << "halves away from zero";
    EXPECT_EQ(MulDiv(-7, 3, 2), -11);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 2, 1), -1) << "overflow";
    // A frame thicker than the window leaves no client area, never a negative one.
    EXPECT_EQ(JanelaNaEscala({0, 0, 4, 4}, {3, 22, 3, 3}, {5, 33, 5, 5}, 144),
              (Retangulo{0, 0, 10, 38}));
}

// Moved onto the work area, never resized: a window larger than the area keeps its top-left
// corner (caption and exit button) on it.
TEST(Escala, JanelaEMovidaParaDentroDaAreaDeTrabalho) {
    const Retangulo area{0, 0, 1280, 994};
    struct Caso {
        Retangulo janela, esperado;
    };
    const Caso casos[] = {
        {{237, 200, 805, 185}, {237, 200, 805, 185}},     // inside: untouched
        {{1000, 900, 400, 300}, {880, 694, 400, 300}},    // over the right and bottom edges
        {{-50, -20, 400, 300}, {0, 0, 400, 300}},         // over the left and top edges
        {{-700, 1000, 4025, 1200}, {0, 0, 4025, 1200}},   // larger than the area
    };
    for (const Caso& c : casos) EXPECT_EQ(DentroDe(c.janela, area), c.esperado);
    EXPECT_EQ(DentroDe({10, 10, 100, 100}, {100, 50, 800, 600}), (Retangulo{100, 50, 100, 100}))
        << "an area that does not start at the origin";
}

}  // namespace
}  // namespace plataforma
