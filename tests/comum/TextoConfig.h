// config.txt contents for tests, as the file holds them: ANSI bytes, CR LF after every line.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace texto_config {

inline std::string Linhas(std::initializer_list<std::string_view> linhas) {
    std::string texto;
    for (const std::string_view linha : linhas) {
        texto += linha;
        texto += "\r\n";
    }
    return texto;
}

// Lines 1 to 4: the folders the tests use, "C:\Local\" and "\\srv\mod\", then the two switch
// lines as given.
inline std::string Cabecalho(std::string_view remoto = "FALSE", std::string_view rest = "FALSE") {
    return Linhas({"C:\\Local\\", "\\\\srv\\mod\\", remoto, rest});
}

}  // namespace texto_config
