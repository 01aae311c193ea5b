// Group Policy values as the system stores them: under a key of the machine and of
// the user. This is only the reading; which key, which value wins and what a value
// means is decided above the platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plataforma {

enum class EscopoDePolitica { Maquina, Usuario };

// One value as read, its type kept: the reader decides whether the type is the one it wants.
struct ValorDePolitica {
    enum class Tipo {
        Texto,            // a string
        TextoExpansivel,  // a string that names variables to expand, read unexpanded
        Numero,           // a 32-bit number
        Lista,            // a list of strings
        Outro,            // any other type
    };
    Tipo tipo = Tipo::Outro;
    std::wstring texto;                // Texto and TextoExpansivel
    std::uint32_t numero = 0;          // Numero
    std::vector<std::wstring> lista;   // Lista: its non-empty strings in order
};

// The strings of a list value's data, read to its very end: a value written by a script may
// hold empty strings anywhere (a pasted list that begins with a blank line), where a reader
// that stops at the first empty one would see no list at all. Each string ends with a null;
// the last may lack it. Empty strings are skipped.
inline std::vector<std::wstring> StringsDaLista(std::wstring_view dados) {
    std::vector<std::wstring> lista;
    std::wstring item;
    for (std::size_t i = 0; i <= dados.size(); ++i) {  // one past the end, where a last string ends too
        if (i < dados.size() && dados[i] != L'\0') {
            item += dados[i];
        } else if (!item.empty()) {
            lista.push_back(std::move(item));
            item.clear();
        }
    }
    return lista;
}

}  // namespace plataforma
