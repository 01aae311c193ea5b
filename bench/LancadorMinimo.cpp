// The least any windowed launcher does: register a class, create and show one window, let it
// paint, start the module with its quoted path as command line, and end.
#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE instancia, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) return 2;
    std::wstring linha = L"\"" + std::wstring(argv[1]) + L"\"";
    LocalFree(argv);

    WNDCLASSW classe{};
    classe.lpfnWndProc = DefWindowProcW;
    classe.hInstance = instancia;
    classe.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    classe.lpszClassName = L"LancadorMinimo";
    RegisterClassW(&classe);
    HWND janela = CreateWindowW(L"LancadorMinimo", L"Tessel", WS_CAPTION | WS_BORDER, 100, 200,
                                805, 185, nullptr, nullptr, instancia, nullptr);
    ShowWindow(janela, SW_SHOWNORMAL);
    UpdateWindow(janela);
    MSG mensagem;
    while (PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&mensagem);

    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo{};
    if (CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &inicio, &processo)) {
        CloseHandle(processo.hThread);
        CloseHandle(processo.hProcess);
    }
    DestroyWindow(janela);
    return 0;
}
