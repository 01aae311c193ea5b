#include "platform/Paleta.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace plataforma {

namespace {

struct Campo {
    std::string_view nome;
    Cor Paleta::*cor;
};

constexpr Campo kCampos[] = {
    {"fundo", &Paleta::fundo},
    {"texto", &Paleta::texto},
    {"botao", &Paleta::botao},
    {"botao.realce", &Paleta::botaoRealce},
    {"botao.pressionado", &Paleta::botaoPressionado},
    {"botao.borda", &Paleta::botaoBorda},
    {"botao.brilho", &Paleta::botaoBrilho},
    {"botao.texto", &Paleta::textoBotao},
    {"foco", &Paleta::foco},
    {"campo", &Paleta::campo},
    {"campo.texto", &Paleta::textoCampo},
    {"texto.desabilitado", &Paleta::textoDesabilitado},
};

std::string_view Aparar(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<Cor> LerCor(std::string_view s) {
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    unsigned valor = 0;
    for (char c : s.substr(1)) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                  : -1;
        if (d < 0) return std::nullopt;
        valor = valor * 16 + static_cast<unsigned>(d);
    }
    return Cor{static_cast<std::uint8_t>(valor >> 16), static_cast<std::uint8_t>(valor >> 8),
               static_cast<std::uint8_t>(valor)};
}

}  // namespace

std::optional<Paleta> LerPaleta(std::string_view texto) {
    Paleta paleta{};
    bool lido[std::size(kCampos)] = {};
    while (!texto.empty()) {
        const std::size_t fim = texto.find('\n');
        std::string_view linha = Aparar(texto.substr(0, fim));
        texto = fim == std::string_view::npos ? std::string_view{} : texto.substr(fim + 1);
        if (linha.empty() || linha.front() == '#' || linha.front() == ';') continue;
        const std::size_t igual = linha.find('=');
        if (igual == std::string_view::npos) return std::nullopt;
        const std::string_view nome = Aparar(linha.substr(0, igual));
        const std::optional<Cor> cor = LerCor(Aparar(linha.substr(igual + 1)));
        auto campo = std::find_if(std::begin(kCampos), std::end(kCampos),
                                  [&](const Campo& c) { return c.nome == nome; });
        if (!cor || campo == std::end(kCampos)) return std::nullopt;
        paleta.*(campo->cor) = *cor;
        lido[campo - std::begin(kCampos)] = true;
    }
    if (!std::all_of(std::begin(lido), std::end(lido), [](bool b) { return b; }))
        return std::nullopt;
    return paleta;
}

std::optional<std::wstring> NomeDoRecursoDeEstilo(std::wstring_view nome) {
    std::wstring recurso;
    for (wchar_t c : nome) {
        if (c == L' ')
            recurso += L'_';
        else if (c < 0x80 && std::isalnum(static_cast<int>(c)))
            recurso += static_cast<wchar_t>(std::toupper(static_cast<int>(c)));
        else
            return std::nullopt;
    }
    if (recurso.empty()) return std::nullopt;
    return recurso;
}

}  // namespace plataforma
