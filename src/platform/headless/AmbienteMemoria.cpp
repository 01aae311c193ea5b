/*
 * Answers environment lookups from maps that the tests fill, ignoring case in names, with an
 * unknown name left in the text or given as empty.
 */
#include "platform/headless/AmbienteMemoria.h"

#include <algorithm>
#include <cwctype>

namespace plataforma {

// Orders by upper-cased characters, so names that differ only in case are one key.
bool MenorSemCaixa::operator()(const std::wstring& a, const std::wstring& b) const {
    return std::ranges::lexicographical_compare(
        a, b, [](wchar_t x, wchar_t y) { return std::towupper(x) < std::towupper(y); });
}

std::wstring AmbienteMemoria::ExpandirVariaveis(const std::wstring& texto) {
    // As the system does it: a '%' that opens no defined name is kept, and may close one.
    std::wstring expandido;
    for (std::size_t i = 0; i < texto.size();) {
        const std::size_t fecha = texto[i] == L'%' ? texto.find(L'%', i + 1) : std::wstring::npos;
        const auto variavel =
            fecha == std::wstring::npos ? variaveis.end() : variaveis.find(texto.substr(i + 1, fecha - i - 1));
        // Only one character is taken, so the closing '%' is tried again as an opening one: with
        // just TEMP defined, "%x%TEMP%" gives "%x" and the value.
        if (variavel == variaveis.end()) {
            expandido += texto[i++];
        } else {
            expandido += variavel->second;
            i = fecha + 1;
        }
    }
    return expandido;
}

std::wstring AmbienteMemoria::VariavelDaMaquina(const std::wstring& nome) {
    const auto variavel = variaveisDaMaquina.find(nome);
    return variavel == variaveisDaMaquina.end() ? std::wstring() : variavel->second;
}

}  // namespace plataforma
