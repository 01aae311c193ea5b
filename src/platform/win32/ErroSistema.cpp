#include "platform/win32/ErroSistema.h"

#include <windows.h>

#include "platform/ServidorInalcancavel.h"
#include "platform/Texto.h"

namespace plataforma::win32 {

namespace {

std::wstring TextoDoSistema(unsigned long codigo) {
    wchar_t* texto = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::wstring mensagem = n ? std::wstring(texto, n) : L"erro " + plataforma::Decimal(codigo);
    LocalFree(texto);
    while (!mensagem.empty() && (mensagem.back() == L'\n' || mensagem.back() == L'\r' ||
                                 mensagem.back() == L' ' || mensagem.back() == L'.')) {
        mensagem.pop_back();
    }
    return mensagem;
}

}  // namespace

std::string MensagemDoSistema(unsigned long codigo) { return ParaUtf8(TextoDoSistema(codigo)); }

TipoDeFalha TipoDoCodigo(unsigned long codigo) {
    using enum TipoDeFalha;
    switch (codigo) {
    case ERROR_SUCCESS:
        return Nenhuma;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return NaoEncontrado;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
        return AcessoNegado;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EmUso;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return DiscoCheio;
    default:
        return CodigoDeServidorInalcancavel(codigo) ? Rede : Outra;
    }
}

Falha FalhaDoSistema(unsigned long codigo) {
    if (codigo == ERROR_SUCCESS) return {};
    return {TipoDoCodigo(codigo), codigo, TextoDoSistema(codigo)};
}

ErroES ErroDoSistema(unsigned long codigo, const std::string& oque) {
    // Some calls fail without setting a code; "the operation completed" would only mislead.
    if (codigo == ERROR_SUCCESS) return ErroES(oque);
    const Falha falha = FalhaDoSistema(codigo);
    return ErroES(oque + ": " + ParaUtf8(falha.texto), falha);
}

ErroES ErroDoSistema(const char* oque) {
    const DWORD codigo = GetLastError();
    return ErroDoSistema(codigo, oque);
}

}  // namespace plataforma::win32
