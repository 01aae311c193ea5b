// The least a publisher check can cost: open the program denying writes and deletes, verify its
// Authenticode signature once through that handle (wintrust.dll loaded on demand, as the
// launcher does), and end. With "--nada" the same process opens the file and verifies nothing,
// so that the difference is the verification alone.
#include <windows.h>
#include <shellapi.h>
#include <softpub.h>
#include <wintrust.h>

#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) return 2;
    const HANDLE arquivo = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) return 1;
    LONG resultado = 0;
    if (argc < 3 || std::wcscmp(argv[2], L"--nada") != 0) {
        const HMODULE dll = LoadLibraryExW(L"wintrust.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const auto verificar = reinterpret_cast<decltype(&WinVerifyTrust)>(
            reinterpret_cast<void (*)()>(GetProcAddress(dll, "WinVerifyTrust")));
        if (!verificar) return 1;
        WINTRUST_FILE_INFO qual{sizeof qual, argv[1], arquivo, nullptr};
        WINTRUST_DATA dados{};
        dados.cbStruct = sizeof dados;
        dados.dwUIChoice = WTD_UI_NONE;
        dados.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
        dados.dwUnionChoice = WTD_CHOICE_FILE;
        dados.pFile = &qual;
        dados.dwStateAction = WTD_STATEACTION_VERIFY;
        dados.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
        GUID acao = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        resultado = verificar(static_cast<HWND>(INVALID_HANDLE_VALUE), &acao, &dados);
        dados.dwStateAction = WTD_STATEACTION_CLOSE;
        verificar(static_cast<HWND>(INVALID_HANDLE_VALUE), &acao, &dados);
    }
    CloseHandle(arquivo);
    LocalFree(argv);
    return resultado == 0 ? 0 : 1;
}
