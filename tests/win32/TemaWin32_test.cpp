// The look of an application under Win32: its resource, owner-drawn buttons, the background,
// and which windows need the common controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "JanelasDeTeste.h"
#include "platform/Janelas.h"
#include "platform/win32/JanelasWin32.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/TemaWin32.h"
#include "telas/JanelaDeConfiguracao.h"

namespace plataforma {
namespace {

TEST(EstiloWin32, EstiloDesconhecidoERecusadoEFicaODoSistema) {
    auto app = CriarAplicacao();
    EXPECT_FALSE(app->AplicarEstilo(L"Nenhum Estilo Assim"));
    EXPECT_FALSE(app->AplicarEstilo(L""));
    EXPECT_FALSE(TemaDe(*app).Definido());
}

class ComEstilo : public ::testing::Test {
protected:
    void SetUp() override { TemaDe(*app).Definir(PaletaDeTeste()); }

    std::unique_ptr<Aplicacao> app = CriarAplicacao();
};

TEST_F(ComEstilo, BotoesDesenhadosPeloProgramaGuardamALegendaComoTextoDaJanela) {
    auto def = Lancador(L"TComEstilo");
    def.visivel = true;
    auto f = app->CriarFormulario(def);
    Esperar(*app, 30);
    HWND botao = Filhos(FindWindowW(L"TComEstilo", nullptr))[L"Módulo 1"];
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(GetWindowLongW(botao, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(ClasseDe(botao), L"Button");
    const Paleta* ativa = TemaDe(*app).Ativa();
    ASSERT_NE(ativa, nullptr);
    // The form paints its background in the look's colour.
    win32::DCDaJanela dc(FindWindowW(L"TComEstilo", nullptr));
    RedrawWindow(FindWindowW(L"TComEstilo", nullptr), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(GetPixel(dc.get(), 790, 150), win32::Rgb(ativa->fundo));
}

// The look belongs to the application that applied it: the windows of another application,
// made while it is on, keep the system's buttons and background, and the first application's
// windows keep the look.
TEST_F(ComEstilo, OEstiloEDaAplicacaoQueOAplicou) {
    auto outra = CriarAplicacao();
    auto def = Lancador(L"TOutraAplicacao");
    def.visivel = true;
    auto semEstilo = outra->CriarFormulario(def);
    def.classe = L"TMesmaAplicacao";
    def.visivel = false;
    auto comEstilo = app->CriarFormulario(def);
    Esperar(*outra, 30);
    const auto estiloDoBotao = [](const wchar_t* classe) {
        HWND botao = Filhos(FindWindowW(classe, nullptr))[L"Módulo 1"];
        EXPECT_NE(botao, nullptr) << "no module button";
        return GetWindowLongW(botao, GWL_STYLE) & BS_TYPEMASK;
    };
    EXPECT_NE(estiloDoBotao(L"TOutraAplicacao"), BS_OWNERDRAW);
    EXPECT_EQ(estiloDoBotao(L"TMesmaAplicacao"), BS_OWNERDRAW);
    EXPECT_EQ(TemaDe(*outra).Ativa(), nullptr);
    HWND janela = FindWindowW(L"TOutraAplicacao", nullptr);
    win32::DCDaJanela dc(janela);
    RedrawWindow(janela, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(GetPixel(dc.get(), 790, 150), GetSysColor(COLOR_BTNFACE));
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

    TemaDe(*app).Definir(std::nullopt);  // no look: the system paints the buttons
    lancador.classe = L"TLancadorSemEstilo";
    auto semEstilo = app->CriarFormulario(lancador);
    HWND botaoDoSistema = Filhos(FindWindowW(L"TLancadorSemEstilo", nullptr))[L"Módulo 1"];
    ASSERT_NE(botaoDoSistema, nullptr);
    EXPECT_TRUE(DosControlesComuns6(botaoDoSistema));
}

}  // namespace
}  // namespace plataforma
