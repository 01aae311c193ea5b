// The least a launcher window does: a top-level window with nine captioned push buttons, shown
// and painted, then nothing until it is closed. The floor that the launcher window's first
// paint is measured against.
#include <windows.h>

namespace {

constexpr const wchar_t* kLegendas[] = {L"Olvar",  L"Fidrix", L"Sendária", L"Hevrin", L"Módulo 5",
                                        L"Módulo 6", L"Módulo 7", L"Módulo 8", L"Sair"};

LRESULT CALLBACK Procedimento(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(janela, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instancia, HINSTANCE, PWSTR, int) {
    WNDCLASSW classe{};
    classe.lpfnWndProc = Procedimento;
    classe.hInstance = instancia;
    classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    classe.lpszClassName = L"JanelaMinima";
    if (RegisterClassW(&classe) == 0) return 1;
    // About the launcher window's size with seven modules, and its buttons' size.
    const HWND janela = CreateWindowExW(0, classe.lpszClassName, L"Janela mínima",
                                        WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                                        805, 185, nullptr, nullptr, instancia, nullptr);
    if (janela == nullptr) return 1;
    int id = 100;
    for (const wchar_t* legenda : kLegendas) {
        CreateWindowExW(0, L"BUTTON", legenda, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                        9 + 87 * (id - 100), 12, 80, 73, janela,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instancia, nullptr);
        ++id;
    }
    ShowWindow(janela, SW_SHOW);
    UpdateWindow(janela);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
