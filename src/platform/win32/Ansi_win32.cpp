#include <windows.h>

#include <limits>

#include "platform/Ansi.h"
#include "platform/Falha.h"

namespace plataforma {

namespace {
int Tamanho(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw ErroES("Linha longa demais no arquivo de configuração.");
    }
    return static_cast<int>(n);
}
}  // namespace

std::wstring DeAnsi(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), Tamanho(bytes.size()), nullptr, 0);
    std::wstring texto(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), Tamanho(bytes.size()), texto.data(), n);
    return texto;
}

std::string ParaAnsi(std::wstring_view texto) {
    if (texto.empty()) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, texto.data(), Tamanho(texto.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, texto.data(), Tamanho(texto.size()), bytes.data(), n, nullptr,
                        nullptr);
    return bytes;
}

}  // namespace plataforma
