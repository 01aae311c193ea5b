// VersaoArquivo.exe <file>...: for each file its version resource, as Windows reads it (the
// same API that Explorer's properties and Windows Installer use), one "Name=value" line each:
//   Arquivo=<file>, Fixa=<fixed file version>, Produto=<fixed product version>, then the
//   strings FileVersion, ProductVersion, ProductName, CompanyName, FileDescription,
//   OriginalFilename, LegalCopyright ("-" when absent).
// Written in UTF-8. Exit code 1 when a file has no version resource.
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

void Linha(const wchar_t* nome, const std::wstring& valor) {
    const std::wstring linha = std::wstring(nome) + L"=" + valor + L"\n";
    const int n = WideCharToMultiByte(CP_UTF8, 0, linha.data(), static_cast<int>(linha.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string utf8(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, linha.data(), static_cast<int>(linha.size()), utf8.data(), n,
                        nullptr, nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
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
        Linha(L"Arquivo", argv[i]);
        Linha(L"Fixa", Numeros(fixo->dwFileVersionMS, fixo->dwFileVersionLS));
        Linha(L"Produto", Numeros(fixo->dwProductVersionMS, fixo->dwProductVersionLS));
        for (const wchar_t* nome : {L"FileVersion", L"ProductVersion", L"ProductName", L"CompanyName",
                                    L"FileDescription", L"OriginalFilename", L"LegalCopyright"})
            Linha(nome, Texto(dados, nome));
    }
    return codigo;
}
