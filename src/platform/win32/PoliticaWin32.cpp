// Group Policy values from the registry.
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/SistemaWin32.h"

namespace plataforma::win32 {

namespace {

// The strings of a REG_MULTI_SZ, each ending with a null and the list with an empty one.
std::vector<std::wstring> Strings(const std::vector<wchar_t>& dados) {
    std::vector<std::wstring> lista;
    for (std::size_t i = 0; i < dados.size() && dados[i] != L'\0';) {
        std::wstring item;
        while (i < dados.size() && dados[i] != L'\0') item += dados[i++];
        ++i;
        lista.push_back(std::move(item));
    }
    return lista;
}

}  // namespace

std::optional<ValorDePolitica> SistemaWin32::LerPolitica(EscopoDePolitica escopo,
                                                         const std::wstring& nome) {
    const HKEY raiz = escopo == EscopoDePolitica::Maquina ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    // Strings stay as typed: the folder rules expand variables themselves, and refuse some.
    constexpr DWORD kComo = RRF_RT_ANY | RRF_NOEXPAND;
    std::vector<wchar_t> dados;
    DWORD tipo = REG_NONE;
    for (;;) {
        DWORD bytes = 0;
        LSTATUS status = RegGetValueW(raiz, kChaveDePolitica, nome.c_str(), kComo, &tipo, nullptr, &bytes);
        if (status != ERROR_SUCCESS) return std::nullopt;
        // Room for the terminators a value stored without them lacks.
        dados.assign(bytes / sizeof(wchar_t) + 2, L'\0');
        bytes = static_cast<DWORD>(dados.size() * sizeof(wchar_t));
        status = RegGetValueW(raiz, kChaveDePolitica, nome.c_str(), kComo, &tipo, dados.data(), &bytes);
        if (status == ERROR_MORE_DATA) continue;  // it grew between the two reads
        if (status != ERROR_SUCCESS) return std::nullopt;
        dados.resize(bytes / sizeof(wchar_t) + 2, L'\0');
        break;
    }
    ValorDePolitica valor;
    switch (tipo) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            valor.tipo = tipo == REG_SZ ? ValorDePolitica::Tipo::Texto
                                        : ValorDePolitica::Tipo::TextoExpansivel;
            valor.texto = dados.data();
            break;
        case REG_DWORD:
            valor.tipo = ValorDePolitica::Tipo::Numero;
            std::memcpy(&valor.numero, dados.data(), sizeof valor.numero);
            break;
        case REG_MULTI_SZ:
            valor.tipo = ValorDePolitica::Tipo::Lista;
            valor.lista = Strings(dados);
            break;
        default:
            valor.tipo = ValorDePolitica::Tipo::Outro;
            break;
    }
    return valor;
}

}  // namespace plataforma::win32
