// The password prompt on the real window system: laid out from the real font's size, typed
// into and answered with the keyboard, and gone once answered.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/SistemaWin32.h"
#include "telas/DialogoDeSenha.h"
#include "telas/JanelaDoLancador.h"

namespace {

std::wstring g_digitar;
std::vector<WPARAM> g_teclas;
RECT g_cliente{}, g_edit{};

// Runs inside the prompt's modal loop: types into the edit like the keyboard would.
void CALLBACK Digitar(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialogo = FindWindowW(L"DialogoDeSenha", L"Confirme sua Senha");
    if (dialogo == nullptr || !IsWindowVisible(dialogo)) return;
    KillTimer(nullptr, id);
    GetClientRect(dialogo, &g_cliente);
    HWND edit = FindWindowExW(dialogo, nullptr, L"Edit", nullptr);
    GetWindowRect(edit, &g_edit);
    MapWindowPoints(nullptr, dialogo, reinterpret_cast<POINT*>(&g_edit), 2);
    for (wchar_t c : g_digitar) PostMessageW(edit, WM_CHAR, c, 1);
    for (WPARAM tecla : g_teclas) PostMessageW(edit, WM_KEYDOWN, tecla, 1);
}

struct Caso {
    const wchar_t* digitada;
    std::vector<WPARAM> teclas;
    bool aceita;
};

TEST(DialogoDeSenhaWin32, RespondeAoTecladoEDisposicaoVemDaFonteReal) {
    auto app = plataforma::CriarAplicacao();
    app->AplicarEstilo(plataforma::kEstiloQuartzo);
    plataforma::win32::SistemaWin32 sistema;
    JanelaDoLancador principal(*app, sistema);
    const senha::SenhaEmTexto esperada(L"Ação-1");

    const Caso casos[] = {
        {L"Ação-1", {VK_RETURN}, true},
        {L"ação-1", {VK_RETURN}, false},
        {L"Ação-1", {VK_ESCAPE}, false},
        {L"", {VK_RETURN}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(caso.digitada)));
        g_digitar = caso.digitada;
        g_teclas = caso.teclas;
        g_cliente = g_edit = RECT{};
        SetTimer(nullptr, 0, 50, Digitar);
        EXPECT_EQ(PerguntarSenha(*app, &principal.Janela(), L"Confirme sua Senha", L"Senha:", esperada),
                  caso.aceita);
        EXPECT_EQ(FindWindowW(L"DialogoDeSenha", nullptr), nullptr) << "the dialog is destroyed";

        // Laid out in dialog units of the font the dialog really has.
        const TamanhoCaractere media = TamanhoMedioDoCaractere(principal.Janela());
        const auto def = DefDialogoDeSenha(L"", L"", media);
        EXPECT_EQ(g_cliente.right, def.larguraCliente);
        EXPECT_EQ(g_cliente.bottom, def.alturaCliente);
        EXPECT_EQ(g_edit.left, MulDiv(8, media.largura, 4));
        EXPECT_EQ(g_edit.top, MulDiv(19, media.altura, 8));
        EXPECT_EQ(g_edit.right - g_edit.left, MulDiv(164, media.largura, 4));
    }
}

}  // namespace
