#include "platform/win32/ErroSistema.h"

#include <windows.h>

#include "platform/Texto.h"

namespace plataforma::win32 {

std::string MensagemDoSistema(unsigned long codigo) {
    wchar_t* texto = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::wstring mensagem = n ? std::wstring(texto, n) : L"erro " + std::to_wstring(codigo);
    LocalFree(texto);
    while (!mensagem.empty() && (mensagem.back() == L'\n' || mensagem.back() == L'\r' ||
                                 mensagem.back() == L' ' || mensagem.back() == L'.')) {
        mensagem.pop_back();
    }
    return ParaUtf8(mensagem);
}

ErroES ErroDoSistema(unsigned long codigo, const std::string& oque) {
    // Some calls fail without setting a code; "the operation completed" would only mislead.
    if (codigo == ERROR_SUCCESS) return ErroES(oque);
    return ErroES(oque + ": " + MensagemDoSistema(codigo));
}

ErroES ErroDoSistema(const char* oque) {
    const DWORD codigo = GetLastError();
    return ErroDoSistema(codigo, oque);
}

}  // namespace plataforma::win32
