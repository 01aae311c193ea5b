// The Application log and programs' version resources.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/CargaTardia.h"
#include "platform/win32/SistemaWin32.h"

namespace plataforma::win32 {

void SistemaWin32::RegistrarEvento(const Evento&) {}

std::wstring SistemaWin32::VersaoDoArquivo(const std::wstring& caminho) {
    // version.dll: only a refreshed module's event and the status report read versions.
    using Tamanho = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
    using Info = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
    using Consulta = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
    static const auto tamanho = CarregarFuncao<Tamanho>(L"version.dll", "GetFileVersionInfoSizeW");
    static const auto info = CarregarFuncao<Info>(L"version.dll", "GetFileVersionInfoW");
    static const auto consulta = CarregarFuncao<Consulta>(L"version.dll", "VerQueryValueW");
    if (tamanho == nullptr || info == nullptr || consulta == nullptr) return {};
    DWORD ignorado = 0;
    const DWORD bytes = tamanho(caminho.c_str(), &ignorado);
    if (bytes == 0) return {};
    std::vector<unsigned char> bloco(bytes);
    if (!info(caminho.c_str(), 0, bytes, bloco.data())) return {};
    VS_FIXEDFILEINFO* fixa = nullptr;
    UINT tamanhoFixa = 0;
    if (!consulta(bloco.data(), L"\\", reinterpret_cast<void**>(&fixa), &tamanhoFixa) ||
        fixa == nullptr || tamanhoFixa < sizeof(VS_FIXEDFILEINFO))
        return {};
    return std::to_wstring(HIWORD(fixa->dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(fixa->dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(fixa->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(fixa->dwFileVersionLS));
}

}  // namespace plataforma::win32
