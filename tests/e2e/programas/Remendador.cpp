// Another user of the machine who tries to change a program in place: it opens the file for
// writing again and again, as fast as it can, and flips one byte that the signature covers
// (0x4E, in the DOS stub's text) each time it finds it still as signed.
//   Remendador.exe <program> <stop file>
// Creates "<stop file>.pronto" once it spins, stops when <stop file> exists, and prints how
// many times it changed the program.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const std::wstring programa = argv[1], parar = argv[2];
    constexpr LONG kDeslocamento = 0x4E;
    constexpr unsigned char kAssinado = 'T';  // "This program cannot be run in DOS mode."
    CloseHandle(CreateFileW((parar + L".pronto").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    unsigned remendos = 0;
    while (GetFileAttributesW(parar.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const HANDLE arquivo = CreateFileW(programa.c_str(), GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
        if (arquivo == INVALID_HANDLE_VALUE) continue;
        unsigned char byte = 0;
        DWORD n = 0;
        if (SetFilePointer(arquivo, kDeslocamento, nullptr, FILE_BEGIN) == static_cast<DWORD>(kDeslocamento) &&
            ReadFile(arquivo, &byte, 1, &n, nullptr) && n == 1 && byte == kAssinado) {
            byte ^= 0x20;
            SetFilePointer(arquivo, kDeslocamento, nullptr, FILE_BEGIN);
            if (WriteFile(arquivo, &byte, 1, &n, nullptr) && n == 1) ++remendos;
        }
        CloseHandle(arquivo);
    }
    std::printf("%u\n", remendos);
    return 0;
}
