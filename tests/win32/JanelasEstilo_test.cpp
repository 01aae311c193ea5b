// The program's own look under Win32: the palette and its resource, owner-drawn buttons and
// their captions fitted with the real font metrics.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "JanelasDeTeste.h"
#include "platform/Escala.h"
#include "platform/Janelas.h"
#include "platform/win32/JanelasEstilo.h"
#include "platform/win32/JanelasWin32.h"
#include "platform/win32/Recursos.h"
#include "telas/JanelaDeConfiguracao.h"

namespace plataforma {
namespace {

TEST(EstiloWin32, PaletaELidaComRigor) {
    const win32::Paleta p = PaletaDeTeste();
    EXPECT_EQ(p.fundo, RGB(0x24, 0x22, 0x26));
    EXPECT_EQ(p.foco, RGB(0xD6, 0xB2, 0x7C));
    const std::string valido =
        "# comentário\r\n\r\nfundo = #242226\r\ntexto=#ECE8E4\nbotao=#4B4650\n"
        "botao.realce=#5D5762\nbotao.pressionado=#38343C\nbotao.borda=#141216\n"
        "botao.brilho=#6E6873\nbotao.texto=#F4F1EC\nfoco=#D6B27C\ncampo=#1A191C\n"
        "campo.texto=#F0ECE8\n; fim\ntexto.desabilitado=#8D8790";
    EXPECT_TRUE(win32::LerPaleta(valido).has_value());
    for (const char* ruim : {"fundo=#24222", "fundo=242226", "fundo=#24222G", "cor=#242226",
                             "fundo #242226"}) {
        SCOPED_TRACE(ruim);
        EXPECT_FALSE(win32::LerPaleta(valido + "\n" + ruim).has_value());
    }
    EXPECT_FALSE(win32::LerPaleta("fundo=#242226\n").has_value());  // colours missing
}

TEST(EstiloWin32, RecursoDeEstiloEntregueEUmaPaletaValida) {
    std::string caminho = __FILE__;
    caminho = caminho.substr(0, caminho.rfind("tests")) + "res/SmokeyQuartzKamri.estilo";
    std::ifstream arquivo(caminho);
    if (!arquivo) arquivo.open("Z:" + caminho);
    if (!arquivo) GTEST_SKIP() << "source tree not reachable from here";
    std::stringstream texto;
    texto << arquivo.rdbuf();
    EXPECT_TRUE(win32::LerPaleta(texto.str()).has_value());
}

TEST(EstiloWin32, EstiloDesconhecidoERecusadoEFicaODoSistema) {
    auto app = CriarAplicacao();
    EXPECT_FALSE(app->AplicarEstilo(L"Nenhum Estilo Assim"));
    EXPECT_FALSE(win32::EstiloDefinido());
}

class ComEstilo : public ::testing::Test {
protected:
    void SetUp() override { win32::DefinirPaleta(PaletaDeTeste()); }
    void TearDown() override { win32::DefinirPaleta(std::nullopt); }
};

TEST_F(ComEstilo, BotoesDesenhadosPeloProgramaGuardamALegendaComoTextoDaJanela) {
    auto app = CriarAplicacao();
    auto def = Lancador(L"TComEstilo");
    def.visivel = true;
    auto f = app->CriarFormulario(def);
    Esperar(*app, 30);
    HWND botao = Filhos(FindWindowW(L"TComEstilo", nullptr))[L"Módulo 1"];
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(GetWindowLongW(botao, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(ClasseDe(botao), L"Button");
    ASSERT_NE(win32::PaletaAtiva(), nullptr);
    // The form paints its background in the look's colour.
    win32::DCDaJanela dc(FindWindowW(L"TComEstilo", nullptr));
    RedrawWindow(FindWindowW(L"TComEstilo", nullptr), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(GetPixel(dc.get(), 790, 150), win32::PaletaAtiva()->fundo);
}

TEST_F(ComEstilo, LegendasCabemNoBotaoComAsMetricasReais) {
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

// Whether the window's class comes from the common controls of version 6 (the side-by-side
// store), not from the system's plain controls: where its class procedure lives.
bool DosControlesComuns6(HWND janela) {
    HMODULE modulo = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(GetClassLongPtrW(janela, GCLP_WNDPROC)), &modulo);
    wchar_t caminho[MAX_PATH] = {};
    std::wstring nome(caminho, modulo != nullptr ? GetModuleFileNameW(modulo, caminho, MAX_PATH) : 0);
    std::transform(nome.begin(), nome.end(), nome.begin(), [](wchar_t c) { return std::towlower(c); });
    return nome.find(L"common-controls") != std::wstring::npos;
}

HWND PrimeiroDaClasse(HWND formulario, const std::wstring& classe) {
    for (const auto& [texto, janela] : Filhos(formulario))
        if (ClasseDe(janela) == classe) return janela;
    return nullptr;
}

// The launcher window, whose buttons the look paints, is made with the system's plain controls
// and starts without comctl32; the configuration window's edits, and any button that the look
// does not paint, come from the common controls of version 6.
TEST_F(ComEstilo, SoJanelasComControlesDoSistemaUsamOsControlesComuns) {
    auto app = CriarAplicacao();
    auto lancador = Lancador(L"TLancadorSemComuns");
    lancador.visivel = false;
    auto janelaDoLancador = app->CriarFormulario(lancador);
    HWND botao = Filhos(FindWindowW(L"TLancadorSemComuns", nullptr))[L"Módulo 1"];
    ASSERT_NE(botao, nullptr);
    EXPECT_FALSE(DosControlesComuns6(botao));

    auto configuracao = DefJanelaDeConfiguracao();
    configuracao.classe = L"TConfiguracaoComComuns";
    configuracao.visivel = false;
    auto janelaDeConfiguracao = app->CriarFormulario(configuracao);
    HWND edicao = PrimeiroDaClasse(FindWindowW(L"TConfiguracaoComComuns", nullptr), L"Edit");
    ASSERT_NE(edicao, nullptr);
    EXPECT_TRUE(DosControlesComuns6(edicao));

    win32::DefinirPaleta(std::nullopt);  // no look: the system paints the buttons
    lancador.classe = L"TLancadorSemEstilo";
    auto semEstilo = app->CriarFormulario(lancador);
    HWND botaoDoSistema = Filhos(FindWindowW(L"TLancadorSemEstilo", nullptr))[L"Módulo 1"];
    ASSERT_NE(botaoDoSistema, nullptr);
    EXPECT_TRUE(DosControlesComuns6(botaoDoSistema));
}

}  // namespace
}  // namespace plataforma
