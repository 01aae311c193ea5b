// Group Policy values, and the machine's own environment variables, from the registry.
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/SistemaWin32.h"

namespace plataforma::win32 {

std::wstring AmbienteWin32::VariavelDaMaquina(const std::wstring& nome) {
    // A value too long for this counts as none: no folder's part is that long.
    wchar_t valor[1024];
    DWORD bytes = sizeof valor;
    return RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
                        nome.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, valor,
                        &bytes) == ERROR_SUCCESS
               ? valor
               : L"";
}

std::optional<ValorDePolitica> PoliticasDoRegistroWin32::LerPolitica(EscopoDePolitica escopo, const std::wstring& chave,
                                                         const std::wstring& nome) {
    const HKEY raiz = escopo == EscopoDePolitica::Maquina ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    // Strings stay as typed: the folder rules expand variables themselves, and refuse some.
    constexpr DWORD kComo = RRF_RT_ANY | RRF_NOEXPAND;
    std::vector<wchar_t> dados;
    DWORD tipo = REG_NONE;
    for (;;) {
        DWORD bytes = 0;
        LSTATUS status = RegGetValueW(raiz, chave.c_str(), nome.c_str(), kComo, &tipo, nullptr, &bytes);
        if (status != ERROR_SUCCESS) return std::nullopt;
        // Room for the terminators a value stored without them lacks.
        dados.assign(bytes / sizeof(wchar_t) + 2, L'\0');
        bytes = static_cast<DWORD>(dados.size() * sizeof(wchar_t));
        status = RegGetValueW(raiz, chave.c_str(), nome.c_str(), kComo, &tipo, dados.data(), &bytes);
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
            valor.lista = StringsDaLista(std::wstring_view(dados.data(), dados.size()));
            break;
        default:
            valor.tipo = ValorDePolitica::Tipo::Outro;
            break;
    }
    return valor;
}

}  // namespace plataforma::win32
