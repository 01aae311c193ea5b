// VersaoArquivo.exe <file>...: for each file one line
//   <fixed file version> <fixed product version> <FileVersion> <ProductVersion> <OriginalFilename>
// read with the system's version API (the same that Explorer and Windows Installer use).
// Exit code 1 when a file has no version resource.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring Numeros(DWORD alto, DWORD baixo) {
    return std::to_wstring(HIWORD(alto)) + L"." + std::to_wstring(LOWORD(alto)) + L"." +
           std::to_wstring(HIWORD(baixo)) + L"." + std::to_wstring(LOWORD(baixo));
}

std::wstring Texto(const std::vector<char>& dados, const wchar_t* nome) {
    struct Traducao {
        WORD idioma, paginaCodigo;
    }* traducoes = nullptr;
    UINT tamanho = 0;
    if (!VerQueryValueW(dados.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&traducoes), &tamanho) ||
        tamanho < sizeof(Traducao))
        return L"-";
    wchar_t caminho[128];
    swprintf(caminho, 128, L"\\StringFileInfo\\%04x%04x\\%ls", traducoes[0].idioma,
             traducoes[0].paginaCodigo, nome);
    wchar_t* valor = nullptr;
    if (!VerQueryValueW(dados.data(), caminho, reinterpret_cast<void**>(&valor), &tamanho) ||
        !tamanho)
        return L"-";
    return valor;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int codigo = 0;
    for (int i = 1; i < argc; ++i) {
        const DWORD tamanho = GetFileVersionInfoSizeW(argv[i], nullptr);
        std::vector<char> dados(tamanho);
        VS_FIXEDFILEINFO* fixo = nullptr;
        UINT n = 0;
        if (!tamanho || !GetFileVersionInfoW(argv[i], 0, tamanho, dados.data()) ||
            !VerQueryValueW(dados.data(), L"\\", reinterpret_cast<void**>(&fixo), &n)) {
            std::fwprintf(stderr, L"%ls: no version resource\n", argv[i]);
            codigo = 1;
            continue;
        }
        std::wprintf(L"%ls %ls %ls %ls %ls\n",
                     Numeros(fixo->dwFileVersionMS, fixo->dwFileVersionLS).c_str(),
                     Numeros(fixo->dwProductVersionMS, fixo->dwProductVersionLS).c_str(),
                     Texto(dados, L"FileVersion").c_str(), Texto(dados, L"ProductVersion").c_str(),
                     Texto(dados, L"OriginalFilename").c_str());
    }
    return codigo;
}
