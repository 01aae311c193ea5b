// The configuration window on the real backend: with the fonts Wine really has (the table's
// "Trebuchet MS" falls back to a wider one), every caption fits its control. That no control
// runs into a neighbour or out of its group is a rule of both backends (tests/contrato).
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "JanelasDeTeste.h"
#include "platform/win32/JanelasWin32.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SistemaWin32.h"
#include "telas/JanelaDeConfiguracao.h"

namespace {

using plataforma::TipoControle;

// The caption's extent in the font the control really draws with.
SIZE ExtensaoDaLegenda(HWND controle) {
    plataforma::win32::DCDaJanela dc(controle);
    auto fonte = reinterpret_cast<HFONT>(SendMessageW(controle, WM_GETFONT, 0, 0));
    plataforma::win32::Selecao selecao(dc.get(), fonte);
    const std::wstring texto = plataforma::win32::TextoDaJanela(controle);
    SIZE s{};
    GetTextExtentPoint32W(dc.get(), texto.c_str(), static_cast<int>(texto.size()), &s);
    return s;
}

class JanelaDeConfiguracaoReal : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) plataforma::AplicarEstiloDoLancador(*app);
        janela = std::make_unique<JanelaDeConfiguracao>(*app, sistema, nullptr);
    }

    HWND Hwnd(plataforma::IdControle id) {
        return dynamic_cast<plataforma::win32::ControleWin32&>(janela->Janela()[id]).Janela();
    }

    std::unique_ptr<plataforma::Aplicacao> app = plataforma::CriarAplicacao();
    plataforma::win32::SistemaWin32 sistema;
    std::unique_ptr<JanelaDeConfiguracao> janela;
};

TEST_P(JanelaDeConfiguracaoReal, CadaLegendaCabeNoSeuControle) {
    const plataforma::DefFormulario def = DefJanelaDeConfiguracao();
    const int caixa = GetSystemMetrics(SM_CXMENUCHECK);
    int conferidos = 0;
    for (const auto& d : def.controles) {
        if (d.tipo != TipoControle::Marcacao && d.tipo != TipoControle::Radio &&
            d.tipo != TipoControle::Rotulo)
            continue;
        SCOPED_TRACE(d.id.Valor());
        HWND h = Hwnd(d.id);
        ASSERT_NE(h, nullptr);
        const SIZE legenda = ExtensaoDaLegenda(h);
        RECT cliente;
        GetClientRect(h, &cliente);
        const int precisa = d.tipo == TipoControle::Rotulo ? legenda.cx : caixa + legenda.cx;
        EXPECT_GE(cliente.right, precisa);
        EXPECT_GE(cliente.bottom, legenda.cy);
        // Where the system can tell a check box's own ideal size, that fits too.
        SIZE ideal{};
        if (d.tipo != TipoControle::Rotulo && SendMessageW(h, BCM_GETIDEALSIZE, 0,
                                                            reinterpret_cast<LPARAM>(&ideal)) &&
            ideal.cx > 0) {
            EXPECT_GE(cliente.right, ideal.cx);
        }
        ++conferidos;
    }
    EXPECT_EQ(conferidos, 3 + 10 + 2 + 7);  // radio buttons, check boxes, switches, labels
}

INSTANTIATE_TEST_SUITE_P(SistemaEQuartzo, JanelaDeConfiguracaoReal, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Quartzo" : "Sistema"; });

}  // namespace
