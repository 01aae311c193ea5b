// The real window layer under Win32: what only real windows and controls show (window
// text, frame styles, outer sizes, z-order, clicks and double clicks, keyboard focus and where
// keys go, the panel's size, timers, fonts).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "JanelasDeTeste.h"
#include "platform/Janelas.h"
#include "platform/win32/Recursos.h"

namespace plataforma {
namespace {

using enum ControleDoLancador;

// Checks the launcher window from both sides: a test acts through Formulario or sends Win32
// messages, then compares the form's answer with what Windows reports for the same handles. The
// fixture builds one hidden form per test and attaches its handlers before the first show, since
// Mostrar runs AoMostrar. Clicks and keys land in cliques and teclas, which start empty in each
// test. Tests that need focus, pixels or visible windows call Mostrar first. The JanelasWin32
// tests further down skip the fixture and build small forms of their own.
class JanelaReal : public ::testing::Test {
protected:
    void SetUp() override {
        auto def = Lancador(L"TJanelaReal");
        def.visivel = false;
        f = app->CriarFormulario(def);
        janela = FindWindowW(L"TJanelaReal", L"Tessel");
        ASSERT_NE(janela, nullptr);
        f->AoTeclaPressionada = [this](int tecla) { teclas.push_back(tecla); };
        f->AoMostrar = [this] {
            // What the launcher does on show: focus the hidden-to-be button, then hide it.
            (*f)[Configurar].Visivel(true);
            (*f)[Configurar].Focar();
            (*f)[Configurar].Visivel(false);
        };
        // The handler outlives this loop, so it keeps its own copy of id. Only these three
        // controls record into cliques; a click on another button leaves the list as it was.
        for (const IdControle id : {IdControle(BotaoModulo1), IdControle(BotaoModulo2),
                                    IdControle(ControleDeTeste::Rapido)})
            (*f)[id].AoClicar = [this, id] { cliques.push_back(id); };
    }

    void Mostrar() {
        f->Mostrar();
        // The wait runs the message queue, so pending paint messages are handled before a test
        // reads pixels or sends input.
        Esperar(*app, 50);
    }

    // A key as the keyboard delivers it: to the window that holds the focus.
    void Tecla(int vk) {
        SendMessageW(GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
        app->ProcessarMensagens();
    }

    // Declared before f, so that f is destroyed first, while the application it came from still
    // exists.
    std::unique_ptr<Aplicacao> app = CriarAplicacao();
    std::unique_ptr<Formulario> f;
    HWND janela = nullptr;
    std::vector<int> teclas;
    std::vector<IdControle> cliques;
};

TEST_F(JanelaReal, CadaControleEUmaJanelaFilhaCujoTextoESuaLegenda) {
    Mostrar();
    // A snapshot keyed by the captions at this moment. Later lookups by "Módulo 2" still find the
    // same handle after the caption has become "Acessando".
    auto filhos = Filhos(janela);
    for (const auto& [texto, classe] : std::map<std::wstring, std::wstring>{
             {L"Módulo 1", L"Button"}, {L"Módulo 3", L"Button"}, {L"F2", L"Static"},
             {L"Sair", L"Button"}, {L"Configurar", L"Button"}, {L"...", L"Button"}}) {
        ASSERT_TRUE(filhos.contains(texto)) << "no window with text of length " << texto.size();
        // Window class names ignore case, so the comparison does too (the TRUE argument): "BUTTON"
        // would pass for "Button".
        EXPECT_EQ(CompareStringOrdinal(ClasseDe(filhos[texto]).c_str(), -1, classe.c_str(), -1,
                                       TRUE),
                  CSTR_EQUAL);
    }
    // AoMostrar has shown, focused and hidden this button again during Mostrar; its window still
    // exists, which is why the loop above finds it.
    EXPECT_FALSE(IsWindowVisible(filhos[L"Configurar"]));
    EXPECT_TRUE(IsWindowVisible(filhos[L"Módulo 2"]));

    (*f)[BotaoModulo2].Texto(L"Acessando");
    EXPECT_EQ(TextoDe(filhos[L"Módulo 2"]), L"Acessando");
    EXPECT_EQ((*f)[BotaoModulo2].Texto(), L"Acessando");
    (*f)[BotaoModulo2].Visivel(false);
    EXPECT_FALSE(IsWindowVisible(filhos[L"Módulo 2"]));
}

// The pixels of r (in janela's client coordinates) that are not the background (fundo), as
// janela's device context reads them from the screen.
int PixelsForaDoFundo(HWND janela, const RECT& r, COLORREF fundo) {
    const win32::DCDaJanela dc(janela);
    int fora = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF cor = GetPixel(dc.get(), x, y);
            // GetPixel gives CLR_INVALID for a point outside the clipping region. That fails the
            // test but is not counted, so an unreadable pixel is never taken for text.
            EXPECT_NE(cor, CLR_INVALID) << "pixel " << x << "," << y << " not readable";
            if (cor != CLR_INVALID && cor != fundo) ++fora;
        }
    }
    return fora;
}

// The F-key labels are drawn by their panel, not by their own windows: the panel must draw
// them where they are, draw them again when their text changes, and leave nothing when they
// are hidden or emptied.
TEST_F(JanelaReal, RotuloTransparenteEDesenhadoPeloPainelEApagadoQuandoMuda) {
    Mostrar();
    HWND rotulo = Filhos(janela)[L"F2"];
    ASSERT_NE(rotulo, nullptr);
    HWND painel = GetParent(rotulo);
    EXPECT_NE(GetWindowLongW(rotulo, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0)
        << "the panel's own painting must reach under the label";
    RECT r;
    GetWindowRect(rotulo, &r);
    // GetWindowRect answers in screen coordinates while the panel's device context counts from its
    // own client corner. The two points converted are the rectangle's top-left and bottom-right
    // corners.
    MapWindowPoints(nullptr, painel, reinterpret_cast<POINT*>(&r), 2);
    // The same area as r, in the label's own coordinates, so that both device contexts can be
    // asked about the same pixels.
    const RECT cliente{0, 0, r.right - r.left, r.bottom - r.top};
    const COLORREF fundo = TemaDe(*app).CorDeFundo();
    const auto texto = [&] { return PixelsForaDoFundo(painel, r, fundo); };

    const int textoInicial = texto();
    EXPECT_GT(textoInicial, 0) << "the caption is on the screen";
    EXPECT_EQ(PixelsForaDoFundo(rotulo, cliente, fundo), texto()) << "seen through the label alike";

    (*f)[TeclaF2].Texto(L"");
    Esperar(*app, 50);
    EXPECT_EQ(texto(), 0) << "the old caption is gone";

    (*f)[TeclaF2].Texto(L"F2");
    Esperar(*app, 50);
    EXPECT_EQ(texto(), textoInicial);
    // Spoilt and then painted again by itself (another window passed over it, say): the panel
    // draws it anew.
    {
        // The inner block releases the device context before the repaint is asked for. Magenta
        // differs from the background, so each spoilt pixel left behind would raise the count
        // above textoInicial.
        const win32::DCDaJanela dc(painel);
        SetDCBrushColor(dc.get(), RGB(255, 0, 255));
        FillRect(dc.get(), &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    InvalidateRect(rotulo, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT at once when there is something to paint, so no wait is needed
    // before the checks.
    UpdateWindow(rotulo);
    UpdateWindow(painel);
    EXPECT_FALSE(GetUpdateRect(rotulo, nullptr, FALSE)) << "nothing left to paint";
    EXPECT_FALSE(GetUpdateRect(painel, nullptr, FALSE));
    EXPECT_EQ(texto(), textoInicial) << "the same caption, and none of the spoilt pixels";

    (*f)[TeclaF2].Visivel(false);
    Esperar(*app, 50);
    EXPECT_EQ(texto(), 0) << "a hidden label leaves the background behind";
}

TEST_F(JanelaReal, AMolduraDoLancadorTemTituloSemBotoesNemBordaDeRedimensionar) {
    const LONG estilo = GetWindowLongW(janela, GWL_STYLE);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask
    // keeps a window with only a border from passing.
    EXPECT_EQ(estilo & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(estilo & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    RECT cliente;
    GetClientRect(janela, &cliente);
    EXPECT_EQ(cliente.right, 793);
    EXPECT_EQ(cliente.bottom, 155);

    // The system's close command (Alt+F4) does not close it either.
    Mostrar();
    SendMessageW(janela, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(f->Visivel());
    EXPECT_TRUE(IsWindowVisible(janela));
}

TEST_F(JanelaReal, ControleMostradoSobreOutroEOQueRecebeOClique) {
    Mostrar();
    // FindWindowExW looks at direct children only, so the panel has to be found before the buttons
    // inside it.
    HWND painel = FindWindowExW(janela, nullptr, L"ZarparPainel", nullptr);
    HWND sair = FindWindowExW(painel, nullptr, L"Button", L"Sair");
    HWND configurar = FindWindowExW(painel, nullptr, L"Button", L"Configurar");
    const POINT ponto{20, 120};  // where the configure button lies over the exit button
    // Configurar is hidden and therefore skipped. Once visible, it is found only if it stands
    // above Sair in the z-order, so showing it must also put it on top.
    EXPECT_EQ(ChildWindowFromPointEx(painel, ponto, CWP_SKIPINVISIBLE), sair);
    (*f)[Configurar].Visivel(true);
    EXPECT_EQ(ChildWindowFromPointEx(painel, ponto, CWP_SKIPINVISIBLE), configurar);
    (*f)[Configurar].Visivel(false);
    EXPECT_EQ(ChildWindowFromPointEx(painel, ponto, CWP_SKIPINVISIBLE), sair);
    // Controls that overlap nothing keep the table's order.
    (*f)[BotaoModulo2].Visivel(false);
    (*f)[BotaoModulo2].Visivel(true);
    // GW_HWNDNEXT is the next window down in the z-order. Hiding and showing Módulo 2 must leave
    // it between 1 and 3; raising every shown control to the top would break this.
    EXPECT_EQ(GetWindow(FindWindowExW(painel, nullptr, L"Button", L"Módulo 1"), GW_HWNDNEXT),
              FindWindowExW(painel, nullptr, L"Button", L"Módulo 2"));
    EXPECT_EQ(GetWindow(FindWindowExW(painel, nullptr, L"Button", L"Módulo 2"), GW_HWNDNEXT),
              FindWindowExW(painel, nullptr, L"Button", L"Módulo 3"));
}

TEST_F(JanelaReal, DuploCliqueSaoDoisCliquesSalvoNoBotaoQueTrataDuploClique) {
    Mostrar();
    HWND painel = FindWindowExW(janela, nullptr, L"ZarparPainel", nullptr);
    const auto duploClique = [&](const wchar_t* legenda) {
        HWND botao = FindWindowExW(painel, nullptr, L"Button", legenda);
        const LPARAM ponto = MAKELPARAM(10, 10);
        SendMessageW(botao, WM_LBUTTONDOWN, MK_LBUTTON, ponto);
        SendMessageW(botao, WM_LBUTTONUP, 0, ponto);
        // Windows reports the second press of a double click as WM_LBUTTONDBLCLK in place of a
        // second WM_LBUTTONDOWN. A button without AoDuploClique must turn it into an ordinary
        // click.
        SendMessageW(botao, WM_LBUTTONDBLCLK, MK_LBUTTON, ponto);
        SendMessageW(botao, WM_LBUTTONUP, 0, ponto);
        app->ProcessarMensagens();
    };
    duploClique(L"Módulo 1");
    EXPECT_EQ(cliques, (std::vector<IdControle>{BotaoModulo1, BotaoModulo1}));

    cliques.clear();
    int duplos = 0;
    (*f)[BotaoModulo2].AoDuploClique = [&] { ++duplos; };
    duploClique(L"Módulo 2");
    // With a handler set, the first press gives one click and the second goes to AoDuploClique
    // alone, so neither is counted twice.
    EXPECT_EQ(cliques, std::vector<IdControle>{BotaoModulo2});
    EXPECT_EQ(duplos, 1);
}

TEST_F(JanelaReal, LimitesSaoORetanguloExternoDaJanela) {
    Mostrar();
    for (const Retangulo& r : {Retangulo{447, 200, 130, 185}, Retangulo{237, 200, 805, 185}}) {
        f->Limites(r);
        RECT w;
        GetWindowRect(janela, &w);
        EXPECT_EQ((Retangulo{w.left, w.top, w.right - w.left, w.bottom - w.top}), r);
        EXPECT_EQ(f->Limites(), r);
    }
    EXPECT_EQ(f->LarguraTela(), GetSystemMetrics(SM_CXSCREEN));

    // Off the work area, or larger than it: moved onto it, top-left corner first, never resized.
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // 200 pixels wider than the work area, so no position can make it fit and only the left edge
    // can be aligned.
    const int largo = area.right - area.left + 200;
    struct Caso {
        Retangulo pedido;
        LONG esquerda, topo;
    };
    // With a work area of 1920 by 1040 at the origin, the first request, at (1920, 1040), must
    // land at (1790, 855). The third keeps its top of 300, because only its horizontal position is
    // out of place.
    const Caso casos[] = {
        {.pedido = {area.right, area.bottom, 130, 185},
         .esquerda = area.right - 130,
         .topo = area.bottom - 185},
        {.pedido = {-50, -40, 130, 185}, .esquerda = area.left, .topo = area.top},
        {.pedido = {-700, 300, largo, 185}, .esquerda = area.left, .topo = 300},
    };
    for (const Caso& c : casos) {
        const Retangulo& pedido = c.pedido;
        f->Limites(pedido);
        RECT w;
        GetWindowRect(janela, &w);
        EXPECT_EQ(w.left, c.esquerda);
        EXPECT_EQ(w.top, c.topo);
        // The system may hold a window to the screen's size; never smaller than that.
        EXPECT_EQ(w.right - w.left, std::min<LONG>(pedido.largura, GetSystemMetrics(SM_CXMAXTRACK)));
    }
}

TEST_F(JanelaReal, TeclasDaFilaDoTecladoSeguemAMesmaRegra) {
    Mostrar();
    SetForegroundWindow(janela);
    Esperar(*app, 50);
    INPUT entrada[2] = {};
    entrada[0].type = entrada[1].type = INPUT_KEYBOARD;
    entrada[0].ki.wVk = entrada[1].ki.wVk = VK_F4;
    entrada[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // SendInput feeds whichever window is in the foreground and returns how many events it
    // inserted, so both are checked before the test relies on them.
    if (GetForegroundWindow() != janela || SendInput(2, entrada, sizeof(INPUT)) != 2)
        GTEST_SKIP() << "no keyboard input to this window here";
    Esperar(*app, 500, [&] { return !teclas.empty(); });
    if (teclas.empty()) GTEST_SKIP() << "synthesised keys do not arrive here";
    EXPECT_EQ(teclas, std::vector<int>{VK_F4});
    (*f)[BotaoModulo1].Focar();
    SendInput(2, entrada, sizeof(INPUT));
    Esperar(*app, 200);
    // Still the single key from before: an F4 pressed while a module button has the focus must not
    // reach the form's handler. The wait before it has no early exit, since an absence is being
    // checked.
    EXPECT_EQ(teclas, std::vector<int>{VK_F4});
}

TEST_F(JanelaReal, BotaoRapidoClicaSemTomarOFoco) {
    Mostrar();
    HWND rapido = Filhos(janela)[L"..."];
    SendMessageW(rapido, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(rapido, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    app->ProcessarMensagens();
    EXPECT_EQ(cliques, std::vector<IdControle>{ControleDeTeste::Rapido});
    EXPECT_EQ(GetFocus(), janela);
    // Released outside: no click.
    SendMessageW(rapido, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The point (300, 300) is in the button's own coordinates, far outside its 41 by 22 face.
    SendMessageW(rapido, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 300));
    SendMessageW(rapido, WM_LBUTTONUP, 0, MAKELPARAM(300, 300));
    EXPECT_EQ(cliques.size(), 1u);
}

TEST_F(JanelaReal, DuploCliqueNoFormularioENoPainelChegaAosSeusTratadores) {
    Mostrar();
    int duplos = 0;
    f->AoDuploClique = [&] { ++duplos; };
    (*f)[Painel].AoDuploClique = [&] { duplos += 10; };
    HWND painel = GetParent(Filhos(janela)[L"Sair"]);
    SendMessageW(painel, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 100));
    SendMessageW(janela, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(790, 150));
    // The weights tell the handlers apart: 11 is one call of each. A panel double click passed on
    // to the form as well would give 12.
    EXPECT_EQ(duplos, 11);
    // Windows generates double-click messages only for classes with CS_DBLCLKS. The messages above
    // are sent directly and would arrive without it, so the style is checked separately.
    EXPECT_NE(GetClassLongW(janela, GCL_STYLE) & CS_DBLCLKS, 0u);
}

// Where the visible controls of the panel end, to the right and at the bottom.
std::pair<int, int> FimDosVisiveis(Formulario& f, const DefFormulario& def) {
    int direita = 0, baixo = 0;
    for (const DefControle& c : def.controles) {
        // The form is still hidden when this is called, so Visivel has to answer for the control's
        // own setting, not for what is on the screen.
        if (c.pai != Painel || !f[c.id].Visivel()) continue;
        const Retangulo r = f[c.id].Limites();
        direita = std::max(direita, r.esquerda + r.largura);
        baixo = std::max(baixo, r.topo + r.altura);
    }
    return {direita, baixo};
}

TEST_F(JanelaReal, PainelTomaOTamanhoDosControlesVisiveis) {
    const DefFormulario def = Lancador(L"TJanelaReal");
    const auto tamanho = [&] {
        const Retangulo painel = (*f)[Painel].Limites();
        return std::pair{painel.largura, painel.altura};
    };
    // The hidden seventh button would end further right than the exit button.
    EXPECT_EQ(tamanho(), FimDosVisiveis(*f, def));
    EXPECT_EQ(tamanho().first, 9 + 776) << "the exit button ends furthest right";
    // Narrowed, the exit button no longer ends furthest right.
    (*f)[Sair].Largura(104);
    // Sair now ends at 9 + 104 = 113, so another visible control sets the width. The panel must
    // have shrunk on the change of width alone, with no further call.
    EXPECT_EQ(tamanho(), FimDosVisiveis(*f, def));
    EXPECT_LT(tamanho().first, 9 + 776);
}

TEST(JanelasWin32, TemporizadorDeUmDisparoBateUmaVez) {
    auto app = CriarAplicacao();
    DefFormulario d;
    d.classe = L"TComTemporizador";
    d.controles = {{.id = Temporizador, .tipo = TipoControle::Temporizador, .intervalo = 30}};
    auto f = app->CriarFormulario(d);
    auto& timer = (*f)[Temporizador];
    int tiques = 0;
    timer.AoClicar = [&] {
        ++tiques;
        // The timer repeats until it is switched off, and doing so inside its own handler makes it
        // fire once.
        timer.Ativo(false);
    };
    EXPECT_TRUE(timer.Ativo());
    Esperar(*app, 1000, [&] { return tiques > 0; });
    // Five intervals of 30 ms, long enough for a timer still running to tick again and spoil the
    // count.
    Esperar(*app, 150);
    EXPECT_EQ(tiques, 1);
    EXPECT_FALSE(timer.Ativo());
}

TEST(JanelasWin32, JanelaApareceMesmoQuandoAoMostrarFalha) {
    auto app = CriarAplicacao();
    DefFormulario d;
    d.classe = L"TMostrarFalha";
    d.titulo = L"Falha ao mostrar";
    d.larguraCliente = 200;
    d.alturaCliente = 100;
    auto f = app->CriarFormulario(d);
    f->AoMostrar = [] { throw std::runtime_error("config.txt ilegivel"); };
    // The exception must reach the caller of Mostrar, and the window must be shown in spite of it.
    EXPECT_THROW(f->Mostrar(), std::runtime_error);
    // Otherwise the user would be left with a running program and no window to close it.
    EXPECT_TRUE(IsWindowVisible(FindWindowW(L"TMostrarFalha", nullptr)));
    EXPECT_TRUE(f->Visivel());
}

TEST(JanelasWin32, DialogoComBotoesDeTituloTemMenuDoSistema) {
    auto app = CriarAplicacao();
    DefFormulario d;
    d.classe = L"TDialogoComMenu";
    d.titulo = L"Confirme";
    d.borda = Borda::Dialogo;
    d.botoesTitulo = true;
    auto f = app->CriarFormulario(d);
    const LONG estilo = GetWindowLongW(FindWindowW(L"TDialogoComMenu", nullptr), GWL_STYLE);
    EXPECT_EQ(estilo & WS_SYSMENU, WS_SYSMENU);
    EXPECT_EQ(estilo & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
}

TEST(JanelasWin32, TextoEMedidoComAFonteReal) {
    auto app = CriarAplicacao();
    DefFormulario d;
    d.classe = L"TMedida";
    d.fonte = {L"Tahoma", 11, false};
    auto f = app->CriarFormulario(d);
    const Retangulo curto = f->MedirTexto(L"ABC"), longo = f->MedirTexto(L"ABCABC");
    EXPECT_GT(curto.largura, 10);
    EXPECT_GE(curto.altura, 11);
    // Exact doubling shows that no fixed margin is added: 20 and 40 pass, but a margin of 2 would
    // give 22 and 42.
    EXPECT_EQ(longo.largura, 2 * curto.largura);
    EXPECT_EQ(longo.altura, curto.altura);
}

}  // namespace
}  // namespace plataforma
