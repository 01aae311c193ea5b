// A button's caption fitted into its text area with the real font metrics.
#include "platform/win32/AjusteDeLegenda.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "JanelasDeTeste.h"
#include "platform/Escala.h"
#include "platform/Janelas.h"
#include "platform/win32/DesenhosDoEstilo.h"
#include "platform/win32/JanelasWin32.h"
#include "platform/win32/Recursos.h"

namespace plataforma {
namespace {

TEST(AjusteDeLegenda, LegendasCabemNoBotaoComAsMetricasReais) {
    auto app = CriarAplicacao();
    auto f = app->CriarFormulario(Lancador(L"TAjuste"));
    win32::DCDaJanela dc(FindWindowW(L"TAjuste", nullptr));
    const Fonte tahoma{L"Tahoma", 15, true};
    // The module button at each scale: its font and its face both grow with the DPI.
    for (const int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        const win32::DonoFonte base = win32::CriarFonte(tahoma, dpi);
        const SIZE area = win32::AreaDeTexto({Escalar(105, dpi), Escalar(73, dpi)}, dpi);
        for (const wchar_t* legenda :
             {L"Sendária", L"Hévrin", L"Acessando", L"Tarvo Gestão Comercial",
              L"Contabilidadegerencialintegrada",
              L"Sistema de Gestão Empresarial Integrada Nixaro Plus Edição Completa"}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(legenda).size()));
            win32::AjusteDeLegenda ajuste;
            const auto& escolha = ajuste.Escolher(
                dc.get(), {.base = base.get(), .texto = legenda, .area = area, .quebra = true}, dpi);
            win32::Selecao selecao(dc.get(), escolha.fonte);
            RECT r{0, 0, area.cx, 0};
            DrawTextW(dc.get(), escolha.texto.c_str(), -1, &r,
                      DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
            EXPECT_LE(r.right - r.left, area.cx);
            EXPECT_LE(r.bottom - r.top, area.cy);
            // Only the characters' arrangement may change, never the characters themselves.
            std::wstring sem;
            for (wchar_t c : escolha.texto)
                if (c != L'\n') sem += c;
            EXPECT_EQ(sem, legenda);
        }
        // A short caption keeps the button's own font.
        win32::AjusteDeLegenda ajuste;
        EXPECT_EQ(
            ajuste.Escolher(dc.get(), {.base = base.get(), .texto = L"Olvar", .area = area, .quebra = true}, dpi)
                .fonte,
            base.get());
    }
}

}  // namespace
}  // namespace plataforma
