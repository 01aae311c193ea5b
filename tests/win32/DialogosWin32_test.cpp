// Dialogs under Win32: a modal window of our own (Enter, Esc, Tab, its owner disabled and
// activated again) and the system's message boxes and file dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "JanelasDeTeste.h"
#include "platform/Janelas.h"

namespace plataforma {
namespace {

enum class ControleDoDialogo { Edicao, Ok, Cancelar };

// SetUp shows the owner but only creates the dialog; Executar then shows it modally and returns
// the pressed button's result. The same dialog can be run several times in one test.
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
        // MostrarModal returns the resultadoModal of the button that closed the dialog: 1 for Ok,
        // which Enter presses, and 2 for Cancelar, which Esc presses.
        d.controles = {
            {.id = ControleDoDialogo::Edicao, .tipo = TipoControle::Edicao, .esquerda = 10,
             .topo = 30, .largura = 200, .altura = 21, .caractereSenha = L'?', .tamanhoMaximo = 5},
            {.id = ControleDoDialogo::Ok, .tipo = TipoControle::Botao, .esquerda = 40, .topo = 70,
             .largura = 60, .altura = 24, .texto = L"Ok", .padrao = true, .resultadoModal = 1},
            {.id = ControleDoDialogo::Cancelar, .tipo = TipoControle::Botao, .esquerda = 120,
             .topo = 70, .largura = 60, .altura = 24, .texto = L"Cancelar", .cancelar = true,
             .resultadoModal = 2},
        };
        dialogo = app->CriarFormulario(d, dono.get());
    }

    // Runs the dialog modally; once it is shown, types a word into the edit and presses
    // the keys there.
    int Executar(std::vector<int> teclas) {
        // Set before MostrarModal, which does not return until the dialog is answered. The input
        // is only posted here; the modal loop handles it later, in order, so the word is typed
        // before the first key is pressed.
        dialogo->AoMostrar = [this, teclas] {
            (*dialogo)[ControleDoDialogo::Edicao].Focar();
            // Sampled while the dialog is up, because the owner is enabled again by the time
            // MostrarModal returns.
            donoHabilitado = IsWindowEnabled(FindWindowW(L"TDonoDoDialogo", nullptr)) != FALSE;
            HWND edicao = FindWindowExW(FindWindowW(L"TSenha", nullptr), nullptr, L"Edit", nullptr);
            for (wchar_t c : std::wstring(L"segredo")) PostMessageW(edicao, WM_CHAR, c, 1);
            // Keys go to the edit's handle even after a Tab has moved the focus. The dialog must
            // therefore act on the focused control, not on the window the message names.
            for (int t : teclas) PostMessageW(edicao, WM_KEYDOWN, static_cast<WPARAM>(t), 1);
        };
        return dialogo->MostrarModal();
    }

    // Members are destroyed in reverse order: the dialog, then its owner, then the application
    // both were created from.
    std::unique_ptr<Aplicacao> app = CriarAplicacao();
    std::unique_ptr<Formulario> dono, dialogo;
    // Starts true so that the test's EXPECT_FALSE also fails if the AoMostrar handler never runs.
    bool donoHabilitado = true;
};

TEST_F(DialogoReal, EnterEEscPressionamOsBotoesPadraoECancelar) {
    EXPECT_EQ(Executar({VK_RETURN}), 1);
    EXPECT_FALSE(donoHabilitado);
    // The text is still readable after the dialog closes, as the form is hidden rather than
    // destroyed. Of the seven letters of "segredo", tamanhoMaximo lets five in.
    EXPECT_EQ((*dialogo)[ControleDoDialogo::Edicao].Texto(), L"segre");  // at most 5 characters typed
    (*dialogo)[ControleDoDialogo::Edicao].Texto(L"");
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

TEST_F(DialogoReal, EdicaoMostraSeuCaractereDeSenha) {
    // The dialog was never shown in this test, yet its window and edit must already exist once
    // CriarFormulario returns.
    HWND edicao = FindWindowExW(FindWindowW(L"TSenha", nullptr), nullptr, L"Edit", nullptr);
    EXPECT_EQ(SendMessageW(edicao, EM_GETPASSWORDCHAR, 0, 0), L'?');
    (*dialogo)[ControleDoDialogo::Edicao].Texto(L"abc");
    (*dialogo)[ControleDoDialogo::Edicao].SelecionarTudo();
    DWORD inicio = 0, fim = 0;
    // EM_GETSEL gives the start and the position just past the end, so all of "abc" reads as 0 and
    // 3.
    SendMessageW(edicao, EM_GETSEL, reinterpret_cast<WPARAM>(&inicio),
                 reinterpret_cast<LPARAM>(&fim));
    EXPECT_EQ(inicio, 0u);
    EXPECT_EQ(fim, 3u);
}

// The dialog the system shows next: its title and text are noted, then it is answered.
struct Resposta {
    // Static because a timer callback receives no pointer of ours through which to reach an
    // object.
    static inline std::wstring titulo, texto;
    static inline std::vector<std::wstring> botoes;  // visible ones, in window order
    static inline WPARAM botao = IDOK;
    // Called by the message loop of the open dialog while the test itself is blocked in the call
    // that opened it.
    static void CALLBACK Responder(HWND, UINT, UINT_PTR id, DWORD) {
        HWND dialogo = FindWindowW(L"#32770", nullptr);
        // The timer is left running, so the search is repeated at the next tick until the dialog
        // appears.
        if (dialogo == nullptr) return;
        // Stopped before answering; otherwise a later tick could answer the next dialog too.
        KillTimer(nullptr, id);
        titulo = TextoDe(dialogo);
        texto.clear();
        botoes.clear();
        EnumChildWindows(
            dialogo,
            [](HWND filho, LPARAM) -> BOOL {
                // A message box may hold another Static for its icon, so the longest text is taken
                // as the message.
                if (ClasseDe(filho) == L"Static" && TextoDe(filho).size() > texto.size())
                    texto = TextoDe(filho);
                if (ClasseDe(filho) == L"Button" && IsWindowVisible(filho))
                    botoes.push_back(TextoDe(filho));
                return TRUE;
            },
            0);
        // The button's identifier with a zero notification code (BN_CLICKED) counts as a click.
        // Posting lets this callback return before the dialog closes.
        PostMessageW(dialogo, WM_COMMAND, botao, 0);
    }
    static void Preparar(WPARAM b) {
        titulo.clear();
        texto.clear();
        botao = b;
        // With no window, SetTimer ignores the given id and makes a new one, which Responder
        // receives and kills. Call Preparar right before opening the dialog, on the same thread,
        // since that call blocks.
        SetTimer(nullptr, 0, 50, Responder);
    }
};

TEST(DialogosDoSistema, MensagensLevamONomeDoProgramaNoTitulo) {
    auto app = CriarAplicacao();
    wchar_t caminho[MAX_PATH];
    GetModuleFileNameW(nullptr, caminho, MAX_PATH);
    std::wstring nome = caminho;
    // Keeps what follows the last backslash, for example "testes.exe" from "C:\bin\testes.exe";
    // the title must be that name without ".exe".
    nome = nome.substr(nome.find_last_of(L'\\') + 1);
    EXPECT_EQ(app->Titulo() + L".exe", nome);

    Resposta::Preparar(IDOK);
    app->MostrarMensagem(L"Arquivo de configuração não encontrado.");
    EXPECT_EQ(Resposta::titulo, app->Titulo());
    EXPECT_EQ(Resposta::texto, L"Arquivo de configuração não encontrado.");

    Resposta::Preparar(IDOK);
    // An empty title is shown as given, not replaced by the program's name as in MostrarMensagem.
    app->CaixaMensagem(L"Você não tem permissão", L"", Icone::Erro);
    EXPECT_EQ(Resposta::titulo, L"");
    EXPECT_EQ(Resposta::texto, L"Você não tem permissão");
}

TEST(DialogosDoSistema, PerguntaSeRespondeComSimOuNaoEmPortugues) {
    auto app = CriarAplicacao();
    for (const auto& [botao, sim] : {std::pair{IDYES, true}, std::pair{IDNO, false}}) {
        Resposta::Preparar(botao);
        EXPECT_EQ(app->Perguntar(L"Deseja sair sem gravar?", L"Tessel"), sim);
        EXPECT_EQ(Resposta::titulo, L"Tessel");
        EXPECT_EQ(Resposta::texto, L"Deseja sair sem gravar?");
        // The & marks each button's access key and is part of its window text, so it belongs in
        // the comparison.
        EXPECT_EQ(Resposta::botoes, (std::vector<std::wstring>{L"&Sim", L"&Não"}));
    }
}

TEST(DialogosDoSistema, DialogoDeArquivoDevolveONomeDadoNaPastaEscolhidaOuNada) {
    auto app = CriarAplicacao();
    Resposta::Preparar(IDCANCEL);
    // Cancelling gives no value at all, which callers can tell apart from an empty path.
    EXPECT_EQ(app->EscolherArquivo({L"Caminho da Pasta", L"Escolha a Pasta"}), std::nullopt);
    EXPECT_EQ(Resposta::titulo, L"Caminho da Pasta");

    // Confirmed in the folder it opens in: the name need not exist, only the folder.
    Resposta::Preparar(IDOK);
    const auto escolha = app->EscolherArquivo({L"Caminho da Pasta", L"Escolha a Pasta"});
    ASSERT_TRUE(escolha.has_value());
    EXPECT_EQ(escolha->substr(escolha->find_last_of(L'\\') + 1), L"Escolha a Pasta");
    // In a path such as "C:\pasta\nome" the colon is at index 1, right after the drive letter; a
    // bare name would give npos.
    EXPECT_EQ(escolha->find(L":\\"), 1u);  // a full path
}

}  // namespace
}  // namespace plataforma
