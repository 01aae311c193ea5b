// Splitting a path into its folder and its file name, the same way everywhere: '\', '/' and
// the ':' of a drive all end a folder part.
#pragma once

#include <string>
#include <string_view>

namespace plataforma {

// The file-name part of a path: the text after its last '\', '/' or ':'.
inline std::wstring NomeDoArquivo(std::wstring_view caminho) {
    const auto separador = caminho.find_last_of(L"\\/:");
    return std::wstring(separador == std::wstring_view::npos ? caminho
                                                             : caminho.substr(separador + 1));
}

// The folder part of a path, up to and including its last '\', '/' or ':'; empty when there
// is none.
inline std::wstring PastaDe(std::wstring_view caminho) {
    const auto separador = caminho.find_last_of(L"\\/:");
    return std::wstring(separador == std::wstring_view::npos ? std::wstring_view()
                                                             : caminho.substr(0, separador + 1));
}

}  // namespace plataforma
