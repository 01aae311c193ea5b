// One whole-file copy by the system, then the copy flushed to disk: the same durable work
// that an update does, and nothing else.
#include <windows.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    bool copiou = argc == 3 && CopyFileW(argv[1], argv[2], FALSE);
    if (copiou) {
        const HANDLE copia = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        copiou = copia != INVALID_HANDLE_VALUE && FlushFileBuffers(copia);
        if (copia != INVALID_HANDLE_VALUE) CloseHandle(copia);
    }
    LocalFree(argv);
    return copiou ? 0 : 1;
}
