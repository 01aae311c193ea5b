// One whole-file copy by the system, nothing else.
#include <windows.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const int resultado = argc == 3 && CopyFileW(argv[1], argv[2], FALSE) ? 0 : 1;
    LocalFree(argv);
    return resultado;
}
