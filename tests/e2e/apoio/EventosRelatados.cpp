#include "apoio/EventosRelatados.h"

#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

// Three bytes are the most needed, since the caller passes at most four hex digits. 0xE9 takes the
// middle branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void AcrescentarUtf8(std::string& texto, unsigned c) {
    if (c < 0x80) {
        texto += static_cast<char>(c);
    } else if (c < 0x800) {
        texto += static_cast<char>(0xC0 | (c >> 6));
        texto += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        texto += static_cast<char>(0xE0 | (c >> 12));
        texto += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        texto += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text of Wine's L"..." with its escapes undone: \\, \", \n, \r, \t, and \ plus four hex
// digits for any character outside ASCII.
std::string TextoDeDepuracao(const std::string& linha) {
    const std::size_t inicio = linha.find("L\"");
    const std::size_t fim = linha.rfind('"');
    // inicio + 1 is the opening quote, so this also rejects a line where no closing quote follows;
    // L"" passes and gives an empty text.
    if (inicio == std::string::npos || fim <= inicio + 1) throw std::runtime_error("no string in: " + linha);
    std::string texto;
    for (std::size_t i = inicio + 2; i < fim; ++i) {
        if (linha[i] != '\\') {
            texto += linha[i];
            continue;
        }
        const char c = linha[++i];
        if (c == 'n') texto += '\n';
        else if (c == 'r') texto += '\r';
        else if (c == 't') texto += '\t';
        else if (c == '\\' || c == '"') texto += c;
        else {
            AcrescentarUtf8(texto, static_cast<unsigned>(std::stoul(linha.substr(i, 4), nullptr, 16)));
            // The loop's own ++i steps over the fourth digit.
            i += 3;
        }
    }
    return texto;
}

}  // namespace

std::vector<EventoRelatado> EventosRelatados(const std::string& saida) {
    std::vector<EventoRelatado> eventos;
    std::istringstream linhas(saida);
    for (std::string linha; std::getline(linhas, linha);) {
        // "0024:fixme:advapi:ReportEventW (handle,0x0004,0x0000,0x400003e8,sid,...): stub"
        if (const std::size_t p = linha.find(":fixme:advapi:ReportEventW ("); p != std::string::npos) {
            std::vector<std::string> argumentos;
            // Cut at the commas, the sample above gives type 4 from field 1 and code 0x400003e8
            // from field 3, whose Id() is 1000.
            std::istringstream lista(linha.substr(linha.find('(', p) + 1));
            for (std::string a; std::getline(lista, a, ',');) argumentos.push_back(a);
            if (argumentos.size() < 4) throw std::runtime_error("unexpected trace: " + linha);
            eventos.push_back({static_cast<unsigned>(std::stoul(argumentos[1], nullptr, 16)),
                               static_cast<std::uint32_t>(std::stoul(argumentos[3], nullptr, 16)),
                               {}});
        } else if (linha.find(":eventlog:ReportEventW L\"") != std::string::npos && !eventos.empty()) {
            eventos.back().textos.push_back(TextoDeDepuracao(linha));
        }
    }
    return eventos;
}

}  // namespace e2e
