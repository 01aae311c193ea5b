// The real window layer under Win32: what only real windows show (window text, frame
// styles, outer sizes, keyboard focus and where keys go, timers, the modal loop, fonts).
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Umenu.h"
#include "platform/Janelas.h"
#include "platform/Escala.h"
#include "platform/win32/JanelasEstilo.h"
#include "platform/win32/JanelasWin32.h"
#include "platform/win32/Recursos.h"

namespace plataforma {
namespace {

// The launcher window's own table, under another class name, with three module buttons shown
// and a speed button added beside them.
DefFormulario Lancador(const std::wstring& classe) {
    DefFormulario d = DefFprincipal();
    d.classe = classe;
    for (DefControle& c : d.controles) {
        for (int n = 1; n <= 3; ++n) {
            if (c.nome != L"Button" + std::to_wstring(n)) continue;
            c.texto = L"Módulo " + std::to_wstring(n);
            c.visivel = true;
        }
    }
    d.controles.push_back({.nome = L"SpeedButton1", .tipo = TipoControle::BotaoRapido,
                           .pai = L"Panel1", .esquerda = 700, .topo = 12, .largura = 41,
                           .altura = 22, .texto = L"..."});
    return d;
}

std::wstring TextoDe(HWND janela) {
    wchar_t texto[256] = {};
    GetWindowTextW(janela, texto, 256);
    return texto;
}

std::wstring ClasseDe(HWND janela) {
    wchar_t classe[64] = {};
    GetClassNameW(janela, classe, 64);
    return classe;
}

// Every child window of the form, by its window text.
std::map<std::wstring, HWND> Filhos(HWND formulario) {
    std::map<std::wstring, HWND> filhos;
    EnumChildWindows(
        formulario,
        [](HWND janela, LPARAM lp) -> BOOL {
            (*reinterpret_cast<std::map<std::wstring, HWND>*>(lp))[TextoDe(janela)] = janela;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&filhos));
    return filhos;
}

// Lets the queued messages run for a while (timers need real time to pass).
void Esperar(Aplicacao& app, int ms, const std::function<bool()>& pronto = [] { return false; }) {
    const DWORD fim = GetTickCount() + static_cast<DWORD>(ms);
    while (GetTickCount() < fim && !pronto()) {
        app.ProcessarMensagens();
        Sleep(5);
    }
    app.ProcessarMensagens();
}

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
            (*f)[L"Button9"].Visivel(true);
            (*f)[L"Button9"].Focar();
            (*f)[L"Button9"].Visivel(false);
        };
        for (const wchar_t* nome : {L"Button1", L"Button2", L"SpeedButton1"})
            (*f)[nome].AoClicar = [this, nome] { cliques.push_back(nome); };
    }

    void Mostrar() {
        f->Mostrar();
        Esperar(*app, 50);
    }

    // A key as the keyboard delivers it: to the window that holds the focus.
    void Tecla(int vk) {
        SendMessageW(GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
        app->ProcessarMensagens();
    }

    std::unique_ptr<Aplicacao> app = CriarAplicacao();
    std::unique_ptr<Formulario> f;
    HWND janela = nullptr;
    std::vector<int> teclas;
    std::vector<std::wstring> cliques;
};

TEST_F(JanelaReal, EachControlIsAChildWindowWhoseTextIsItsCaption) {
    Mostrar();
    auto filhos = Filhos(janela);
    for (const auto& [texto, classe] : std::map<std::wstring, std::wstring>{
             {L"Módulo 1", L"Button"}, {L"Módulo 3", L"Button"}, {L"F2", L"Static"},
             {L"Sair", L"Button"}, {L"Configurar", L"Button"}, {L"...", L"Button"}}) {
        ASSERT_TRUE(filhos.contains(texto)) << "no window with text of length " << texto.size();
        EXPECT_EQ(CompareStringOrdinal(ClasseDe(filhos[texto]).c_str(), -1, classe.c_str(), -1,
                                       TRUE),
                  CSTR_EQUAL);
    }
    EXPECT_FALSE(IsWindowVisible(filhos[L"Configurar"]));
    EXPECT_TRUE(IsWindowVisible(filhos[L"Módulo 2"]));

    (*f)[L"Button2"].Texto(L"Acessando");
    EXPECT_EQ(TextoDe(filhos[L"Módulo 2"]), L"Acessando");
    EXPECT_EQ((*f)[L"Button2"].Texto(), L"Acessando");
    (*f)[L"Button2"].Visivel(false);
    EXPECT_FALSE(IsWindowVisible(filhos[L"Módulo 2"]));
}

TEST_F(JanelaReal, TheLauncherFrameHasACaptionAndNoTitleBarButtonsNorSizingBorder) {
    const LONG estilo = GetWindowLongW(janela, GWL_STYLE);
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

TEST(JanelasWin32, AWindowWhoseShowHandlerFailsStillAppears) {
    auto app = CriarAplicacao();
    DefFormulario d;
    d.classe = L"TMostrarFalha";
    d.titulo = L"Falha ao mostrar";
    d.larguraCliente = 200;
    d.alturaCliente = 100;
    auto f = app->CriarFormulario(d);
    f->AoMostrar = [] { throw std::runtime_error("config.txt ilegivel"); };
    EXPECT_THROW(f->Mostrar(), std::runtime_error);
    // Otherwise the user would be left with a running program and no window to close it.
    EXPECT_TRUE(IsWindowVisible(FindWindowW(L"TMostrarFalha", nullptr)));
    EXPECT_TRUE(f->Visivel());
}

TEST(JanelasWin32, ADialogWithTitleButtonsHasASystemMenu) {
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

TEST_F(JanelaReal, AControlShownOverAnotherIsTheOneClicked) {
    Mostrar();
    HWND painel = FindWindowExW(janela, nullptr, L"ZarparPainel", nullptr);
    HWND sair = FindWindowExW(painel, nullptr, L"Button", L"Sair");
    HWND configurar = FindWindowExW(painel, nullptr, L"Button", L"Configurar");
    const POINT ponto{20, 120};  // where the configure button lies over the exit button
    EXPECT_EQ(ChildWindowFromPointEx(painel, ponto, CWP_SKIPINVISIBLE), sair);
    (*f)[L"Button9"].Visivel(true);
    EXPECT_EQ(ChildWindowFromPointEx(painel, ponto, CWP_SKIPINVISIBLE), configurar);
    (*f)[L"Button9"].Visivel(false);
    EXPECT_EQ(ChildWindowFromPointEx(painel, ponto, CWP_SKIPINVISIBLE), sair);
    // Controls that overlap nothing keep the table's order.
    (*f)[L"Button2"].Visivel(false);
    (*f)[L"Button2"].Visivel(true);
    EXPECT_EQ(GetWindow(FindWindowExW(painel, nullptr, L"Button", L"Módulo 1"), GW_HWNDNEXT),
              FindWindowExW(painel, nullptr, L"Button", L"Módulo 2"));
    EXPECT_EQ(GetWindow(FindWindowExW(painel, nullptr, L"Button", L"Módulo 2"), GW_HWNDNEXT),
              FindWindowExW(painel, nullptr, L"Button", L"Módulo 3"));
}

TEST_F(JanelaReal, ADoubleClickIsTwoClicksUnlessTheButtonTakesDoubleClicks) {
    Mostrar();
    HWND painel = FindWindowExW(janela, nullptr, L"ZarparPainel", nullptr);
    const auto duploClique = [&](const wchar_t* legenda) {
        HWND botao = FindWindowExW(painel, nullptr, L"Button", legenda);
        const LPARAM ponto = MAKELPARAM(10, 10);
        SendMessageW(botao, WM_LBUTTONDOWN, MK_LBUTTON, ponto);
        SendMessageW(botao, WM_LBUTTONUP, 0, ponto);
        SendMessageW(botao, WM_LBUTTONDBLCLK, MK_LBUTTON, ponto);
        SendMessageW(botao, WM_LBUTTONUP, 0, ponto);
        app->ProcessarMensagens();
    };
    duploClique(L"Módulo 1");
    EXPECT_EQ(cliques, (std::vector<std::wstring>{L"Button1", L"Button1"}));

    cliques.clear();
    int duplos = 0;
    (*f)[L"Button2"].AoDuploClique = [&] { ++duplos; };
    duploClique(L"Módulo 2");
    EXPECT_EQ(cliques, std::vector<std::wstring>{L"Button2"});
    EXPECT_EQ(duplos, 1);
}

TEST_F(JanelaReal, LimitsAreTheOuterWindowRectangle) {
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
    const int largo = area.right - area.left + 200;
    struct Caso {
        Retangulo pedido;
        LONG esquerda, topo;
    };
    for (const Caso& c : {Caso{{area.right, area.bottom, 130, 185}, area.right - 130, area.bottom - 185},
                          Caso{{-50, -40, 130, 185}, area.left, area.top},
                          Caso{{-700, 300, largo, 185}, area.left, 300}}) {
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

TEST_F(JanelaReal, KeysFromTheKeyboardQueueFollowTheSameRule) {
    Mostrar();
    SetForegroundWindow(janela);
    Esperar(*app, 50);
    INPUT entrada[2] = {};
    entrada[0].type = entrada[1].type = INPUT_KEYBOARD;
    entrada[0].ki.wVk = entrada[1].ki.wVk = VK_F4;
    entrada[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (GetForegroundWindow() != janela || SendInput(2, entrada, sizeof(INPUT)) != 2)
        GTEST_SKIP() << "no keyboard input to this window here";
    Esperar(*app, 500, [&] { return !teclas.empty(); });
    if (teclas.empty()) GTEST_SKIP() << "synthesised keys do not arrive here";
    EXPECT_EQ(teclas, std::vector<int>{VK_F4});
    (*f)[L"Button1"].Focar();
    SendInput(2, entrada, sizeof(INPUT));
    Esperar(*app, 200);
    EXPECT_EQ(teclas, std::vector<int>{VK_F4});
}

TEST_F(JanelaReal, ASpeedButtonClicksWithoutTakingTheFocus) {
    Mostrar();
    HWND rapido = Filhos(janela)[L"..."];
    SendMessageW(rapido, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(rapido, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    app->ProcessarMensagens();
    EXPECT_EQ(cliques, std::vector<std::wstring>{L"SpeedButton1"});
    EXPECT_EQ(GetFocus(), janela);
    // Released outside: no click.
    SendMessageW(rapido, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(rapido, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 300));
    SendMessageW(rapido, WM_LBUTTONUP, 0, MAKELPARAM(300, 300));
    EXPECT_EQ(cliques.size(), 1u);
}

TEST_F(JanelaReal, DoubleClicksOnTheFormAndOnThePanelReachTheirHandlers) {
    Mostrar();
    int duplos = 0;
    f->AoDuploClique = [&] { ++duplos; };
    (*f)[L"Panel1"].AoDuploClique = [&] { duplos += 10; };
    HWND painel = GetParent(Filhos(janela)[L"Sair"]);
    SendMessageW(painel, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 100));
    SendMessageW(janela, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(790, 150));
    EXPECT_EQ(duplos, 11);
    EXPECT_NE(GetClassLongW(janela, GCL_STYLE) & CS_DBLCLKS, 0u);
}

// Where the visible controls of the panel end, to the right and at the bottom.
std::pair<int, int> FimDosVisiveis(Formulario& f, const DefFormulario& def) {
    int direita = 0, baixo = 0;
    for (const DefControle& c : def.controles) {
        if (c.pai != L"Panel1" || !f[c.nome].Visivel()) continue;
        const Retangulo r = f[c.nome].Limites();
        direita = std::max(direita, r.esquerda + r.largura);
        baixo = std::max(baixo, r.topo + r.altura);
    }
    return {direita, baixo};
}

TEST_F(JanelaReal, ThePanelSizesItselfToItsVisibleControls) {
    const DefFormulario def = Lancador(L"TJanelaReal");
    const auto tamanho = [&] {
        const Retangulo painel = (*f)[L"Panel1"].Limites();
        return std::pair{painel.largura, painel.altura};
    };
    // The hidden seventh button would end further right than the exit button.
    EXPECT_EQ(tamanho(), FimDosVisiveis(*f, def));
    EXPECT_EQ(tamanho().first, 9 + 776) << "the exit button ends furthest right";
    // Narrowed, the exit button no longer ends furthest right.
    (*f)[L"Button8"].Largura(104);
    EXPECT_EQ(tamanho(), FimDosVisiveis(*f, def));
    EXPECT_LT(tamanho().first, 9 + 776);
}

TEST(JanelasWin32, AOneShotTimerTicksOnce) {
    auto app = CriarAplicacao();
    DefFormulario d;
    d.classe = L"TComTimer";
    d.controles = {{.nome = L"Timer1", .tipo = TipoControle::Temporizador, .intervalo = 30}};
    auto f = app->CriarFormulario(d);
    auto& timer = (*f)[L"Timer1"];
    int tiques = 0;
    timer.AoClicar = [&] {
        ++tiques;
        timer.Ativo(false);
    };
    EXPECT_TRUE(timer.Ativo());
    Esperar(*app, 1000, [&] { return tiques > 0; });
    Esperar(*app, 150);
    EXPECT_EQ(tiques, 1);
    EXPECT_FALSE(timer.Ativo());
}

class DialogoReal : public ::testing::Test {
protected:
    void SetUp() override {
        auto def = Lancador(L"TDonoDoDialogo");
        def.visivel = true;
        dono = app->CriarFormulario(def);
        Esperar(*app, 30);
        DefFormulario d;
        d.classe = L"TSenha";
        d.titulo = L"Confirme sua Senha";
        d.borda = Borda::Dialogo;
        d.larguraCliente = 240;
        d.alturaCliente = 110;
        d.centralizado = true;
        d.controles = {
            {.nome = L"Edit1", .tipo = TipoControle::Edicao, .esquerda = 10, .topo = 30,
             .largura = 200, .altura = 21, .caractereSenha = L'?', .tamanhoMaximo = 5},
            {.nome = L"Ok", .tipo = TipoControle::Botao, .esquerda = 40, .topo = 70,
             .largura = 60, .altura = 24, .texto = L"Ok", .padrao = true, .resultadoModal = 1},
            {.nome = L"Cancelar", .tipo = TipoControle::Botao, .esquerda = 120, .topo = 70,
             .largura = 60, .altura = 24, .texto = L"Cancelar", .cancelar = true,
             .resultadoModal = 2},
        };
        dialogo = app->CriarFormulario(d, dono.get());
    }

    // Runs the dialog modally; once it is shown, types a word into the edit and presses
    // the keys there.
    int Executar(std::vector<int> teclas) {
        dialogo->AoMostrar = [this, teclas] {
            (*dialogo)[L"Edit1"].Focar();
            donoHabilitado = IsWindowEnabled(FindWindowW(L"TDonoDoDialogo", nullptr)) != FALSE;
            HWND edicao = FindWindowExW(FindWindowW(L"TSenha", nullptr), nullptr, L"Edit", nullptr);
            for (wchar_t c : std::wstring(L"segredo")) PostMessageW(edicao, WM_CHAR, c, 1);
            for (int t : teclas) PostMessageW(edicao, WM_KEYDOWN, static_cast<WPARAM>(t), 1);
        };
        return dialogo->MostrarModal();
    }

    std::unique_ptr<Aplicacao> app = CriarAplicacao();
    std::unique_ptr<Formulario> dono, dialogo;
    bool donoHabilitado = true;
};

TEST_F(DialogoReal, EnterAndEscPressTheDefaultAndCancelButtons) {
    EXPECT_EQ(Executar({VK_RETURN}), 1);
    EXPECT_FALSE(donoHabilitado);
    EXPECT_EQ((*dialogo)[L"Edit1"].Texto(), L"segre");  // at most 5 characters typed
    (*dialogo)[L"Edit1"].Texto(L"");
    EXPECT_EQ(Executar({VK_ESCAPE}), 2);
    EXPECT_EQ(Executar({VK_TAB, VK_TAB, VK_RETURN}), 2);  // Tab to Cancelar, Enter presses it
    EXPECT_FALSE(dialogo->Visivel());
    HWND janelaDono = FindWindowW(L"TDonoDoDialogo", nullptr);
    EXPECT_TRUE(IsWindowEnabled(janelaDono));
    // The owner is active again, with its first button focused.
    Esperar(*app, 30);
    EXPECT_EQ(GetActiveWindow(), janelaDono);
    EXPECT_EQ(TextoDe(GetFocus()), L"Módulo 1");
}

TEST_F(DialogoReal, TheEditShowsItsPasswordCharacter) {
    HWND edicao = FindWindowExW(FindWindowW(L"TSenha", nullptr), nullptr, L"Edit", nullptr);
    EXPECT_EQ(SendMessageW(edicao, EM_GETPASSWORDCHAR, 0, 0), L'?');
    (*dialogo)[L"Edit1"].Texto(L"abc");
    (*dialogo)[L"Edit1"].SelecionarTudo();
    DWORD inicio = 0, fim = 0;
    SendMessageW(edicao, EM_GETSEL, reinterpret_cast<WPARAM>(&inicio),
                 reinterpret_cast<LPARAM>(&fim));
    EXPECT_EQ(inicio, 0u);
    EXPECT_EQ(fim, 3u);
}

TEST(JanelasWin32, TextIsMeasuredWithTheRealFont) {
    auto app = CriarAplicacao();
    DefFormulario d;
    d.classe = L"TMedida";
    d.fonte = {L"Tahoma", 11, false};
    auto f = app->CriarFormulario(d);
    const Retangulo curto = f->MedirTexto(L"ABC"), longo = f->MedirTexto(L"ABCABC");
    EXPECT_GT(curto.largura, 10);
    EXPECT_GE(curto.altura, 11);
    EXPECT_EQ(longo.largura, 2 * curto.largura);
    EXPECT_EQ(longo.altura, curto.altura);
}

// The dialog the system shows next: its title and text are noted, then it is answered.
struct Resposta {
    static inline std::wstring titulo, texto;
    static inline std::vector<std::wstring> botoes;  // visible ones, in window order
    static inline WPARAM botao = IDOK;
    static void CALLBACK Responder(HWND, UINT, UINT_PTR id, DWORD) {
        HWND dialogo = FindWindowW(L"#32770", nullptr);
        if (dialogo == nullptr) return;
        KillTimer(nullptr, id);
        titulo = TextoDe(dialogo);
        texto.clear();
        botoes.clear();
        EnumChildWindows(
            dialogo,
            [](HWND filho, LPARAM) -> BOOL {
                if (ClasseDe(filho) == L"Static" && TextoDe(filho).size() > texto.size())
                    texto = TextoDe(filho);
                if (ClasseDe(filho) == L"Button" && IsWindowVisible(filho))
                    botoes.push_back(TextoDe(filho));
                return TRUE;
            },
            0);
        PostMessageW(dialogo, WM_COMMAND, botao, 0);
    }
    static void Preparar(WPARAM b) {
        titulo.clear();
        texto.clear();
        botao = b;
        SetTimer(nullptr, 0, 50, Responder);
    }
};

TEST(JanelasWin32, MessagesAreTitledWithTheProgramName) {
    auto app = CriarAplicacao();
    wchar_t caminho[MAX_PATH];
    GetModuleFileNameW(nullptr, caminho, MAX_PATH);
    std::wstring nome = caminho;
    nome = nome.substr(nome.find_last_of(L'\\') + 1);
    EXPECT_EQ(app->Titulo() + L".exe", nome);

    Resposta::Preparar(IDOK);
    app->MostrarMensagem(L"Arquivo de configuração não encontrado.");
    EXPECT_EQ(Resposta::titulo, app->Titulo());
    EXPECT_EQ(Resposta::texto, L"Arquivo de configuração não encontrado.");

    Resposta::Preparar(IDOK);
    app->CaixaMensagem(L"Você não tem permissão", L"", Icone::Erro);
    EXPECT_EQ(Resposta::titulo, L"");
    EXPECT_EQ(Resposta::texto, L"Você não tem permissão");
}

TEST(JanelasWin32, AQuestionIsAnsweredSimOrNaoOnButtonsInPortuguese) {
    auto app = CriarAplicacao();
    for (const auto& [botao, sim] : {std::pair{IDYES, true}, std::pair{IDNO, false}}) {
        Resposta::Preparar(botao);
        EXPECT_EQ(app->Perguntar(L"Deseja sair sem gravar?", L"Tessel"), sim);
        EXPECT_EQ(Resposta::titulo, L"Tessel");
        EXPECT_EQ(Resposta::texto, L"Deseja sair sem gravar?");
        EXPECT_EQ(Resposta::botoes, (std::vector<std::wstring>{L"&Sim", L"&Não"}));
    }
}

TEST(JanelasWin32, TheFileDialogReturnsThePresetNameInTheChosenFolderOrNothing) {
    auto app = CriarAplicacao();
    Resposta::Preparar(IDCANCEL);
    EXPECT_EQ(app->EscolherArquivo({L"Caminho da Pasta", L"Escolha a Pasta"}), std::nullopt);
    EXPECT_EQ(Resposta::titulo, L"Caminho da Pasta");

    // Confirmed in the folder it opens in: the name need not exist, only the folder.
    Resposta::Preparar(IDOK);
    const auto escolha = app->EscolherArquivo({L"Caminho da Pasta", L"Escolha a Pasta"});
    ASSERT_TRUE(escolha.has_value());
    EXPECT_EQ(escolha->substr(escolha->find_last_of(L'\\') + 1), L"Escolha a Pasta");
    EXPECT_EQ(escolha->find(L":\\"), 1u);  // a full path
}

// ----- the look -----

win32::Paleta PaletaDeTeste() {
    return *win32::LerPaleta(
        "fundo=#242226\ntexto=#ECE8E4\nbotao=#4B4650\nbotao.realce=#5D5762\n"
        "botao.pressionado=#38343C\nbotao.borda=#141216\nbotao.brilho=#6E6873\n"
        "botao.texto=#F4F1EC\nfoco=#D6B27C\ncampo=#1A191C\ncampo.texto=#F0ECE8\n"
        "texto.desabilitado=#8D8790\n");
}

TEST(EstiloWin32, ThePaletteIsReadStrictly) {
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

TEST(EstiloWin32, TheShippedStyleResourceIsAValidPalette) {
    std::string caminho = __FILE__;
    caminho = caminho.substr(0, caminho.rfind("tests")) + "res/SmokeyQuartzKamri.estilo";
    std::ifstream arquivo(caminho);
    if (!arquivo) arquivo.open("Z:" + caminho);
    if (!arquivo) GTEST_SKIP() << "source tree not reachable from here";
    std::stringstream texto;
    texto << arquivo.rdbuf();
    EXPECT_TRUE(win32::LerPaleta(texto.str()).has_value());
}

TEST(EstiloWin32, AnUnknownLookIsRefusedAndTheSystemLookStays) {
    auto app = CriarAplicacao();
    EXPECT_FALSE(app->AplicarEstilo(L"Nenhum Estilo Assim"));
    EXPECT_FALSE(win32::EstiloDefinido());
}

class ComEstilo : public ::testing::Test {
protected:
    void SetUp() override { win32::DefinirPaleta(PaletaDeTeste()); }
    void TearDown() override { win32::DefinirPaleta(std::nullopt); }
};

TEST_F(ComEstilo, ButtonsAreOwnerDrawnYetKeepTheirCaptionAsWindowText) {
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

TEST_F(ComEstilo, CaptionsAreFittedInsideTheButtonWithRealMetrics) {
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
            const auto& escolha = ajuste.Escolher(dc.get(), base.get(), legenda, area, true, dpi);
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
        EXPECT_EQ(ajuste.Escolher(dc.get(), base.get(), L"Olvar", area, true, dpi).fonte,
                  base.get());
    }
}

}  // namespace
}  // namespace plataforma
