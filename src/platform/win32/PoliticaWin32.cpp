// Group Policy values from the registry.
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/SistemaWin32.h"

namespace plataforma::win32 {

namespace {

// A value's data with room for the terminators a value stored without them lacks; nullopt when
// the key or the value is not there or cannot be read. Strings stay as typed: the folder rules
// expand variables themselves, and refuse some.
std::optional<std::vector<wchar_t>> LerValor(HKEY raiz, const wchar_t* chave, const wchar_t* nome, DWORD como,
                                             DWORD& tipo) {
    como |= RRF_NOEXPAND;
    std::vector<wchar_t> dados;
    for (;;) {
        DWORD bytes = 0;
        LSTATUS status = RegGetValueW(raiz, chave, nome, como, &tipo, nullptr, &bytes);
        if (status != ERROR_SUCCESS) return std::nullopt;
        dados.assign(bytes / sizeof(wchar_t) + 2, L'\0');
        bytes = static_cast<DWORD>(dados.size() * sizeof(wchar_t));
        status = RegGetValueW(raiz, chave, nome, como, &tipo, dados.data(), &bytes);
        if (status == ERROR_MORE_DATA) continue;  // it grew between the two reads
        if (status != ERROR_SUCCESS) return std::nullopt;
        dados.resize(bytes / sizeof(wchar_t) + 2, L'\0');
        return dados;
    }
}

}  // namespace

std::wstring SistemaWin32::VariavelDaMaquina(const std::wstring& nome) {
    DWORD tipo = REG_NONE;
    const auto dados = LerValor(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
                                nome.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, tipo);
    return dados ? dados->data() : L"";
}

std::optional<ValorDePolitica> SistemaWin32::LerPolitica(EscopoDePolitica escopo,
                                                         const std::wstring& nome) {
    const HKEY raiz = escopo == EscopoDePolitica::Maquina ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    DWORD tipo = REG_NONE;
    const auto lido = LerValor(raiz, kChaveDePolitica, nome.c_str(), RRF_RT_ANY, tipo);
    if (!lido) return std::nullopt;
    const std::vector<wchar_t>& dados = *lido;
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
