// The least any launcher does: start the module with its quoted path as command line, and end.
// No window: the floor that a direct launch with nothing to copy is measured against.
#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) return 2;
    std::wstring linha = L"\"" + std::wstring(argv[1]) + L"\"";
    LocalFree(argv);

    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo{};
    if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &inicio, &processo))
        return 1;
    CloseHandle(processo.hThread);
    CloseHandle(processo.hProcess);
    return 0;
}
