#include "senha/EntradaPadrao.h"

#include "platform/Ansi.h"
#include "platform/Texto.h"

namespace senha {

namespace {

enum class Codificacao { Utf8OuAnsi, Utf16Le, Utf16Be };

struct TextoCodificado {
    Codificacao codificacao;
    std::string_view bytes;  // after the byte order mark
};

TextoCodificado SepararMarca(std::string_view bytes) {
    if (bytes.starts_with(plataforma::kMarcaUtf8))
        return {Codificacao::Utf8OuAnsi, bytes.substr(plataforma::kMarcaUtf8.size())};
    if (bytes.starts_with("\xFF\xFE")) return {Codificacao::Utf16Le, bytes.substr(2)};
    if (bytes.starts_with("\xFE\xFF")) return {Codificacao::Utf16Be, bytes.substr(2)};
    return {Codificacao::Utf8OuAnsi, bytes};
}

// The complete UTF-16 code units of the bytes; an odd last byte is left out.
std::u16string Unidades(const TextoCodificado& texto) {
    std::u16string unidades;
    const bool primeiroAlto = texto.codificacao == Codificacao::Utf16Be;
    for (std::size_t i = 0; i + 1 < texto.bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(texto.bytes[i]);
        const auto b = static_cast<unsigned char>(texto.bytes[i + 1]);
        unidades.push_back(static_cast<char16_t>(primeiroAlto ? a << 8 | b : b << 8 | a));
    }
    return unidades;
}

bool EhAlto(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool EhBaixo(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The program's text of UTF-16 code units (where wchar_t is wider, a surrogate pair becomes
// its character); nullopt when a surrogate is unpaired.
std::optional<std::wstring> DeUtf16(std::u16string_view unidades) {
    std::wstring texto;
    for (std::size_t i = 0; i < unidades.size(); ++i) {
        char32_t c = unidades[i];
        if (EhBaixo(c)) return std::nullopt;
        if (EhAlto(c)) {
            if (i + 1 == unidades.size() || !EhBaixo(unidades[i + 1])) return std::nullopt;
            const char32_t baixo = unidades[++i];
            if constexpr (sizeof(wchar_t) == 2) {
                texto.push_back(static_cast<wchar_t>(c));
                c = baixo;
            } else {
                c = 0x10000 + ((c - 0xD800) << 10) + (baixo - 0xDC00);
            }
        }
        texto.push_back(static_cast<wchar_t>(c));
    }
    return texto;
}

template <typename Linha>
Linha SemCrNoFim(Linha linha) {
    while (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    return linha;
}

}  // namespace

bool TemFimDaPrimeiraLinha(std::string_view bytes) {
    const TextoCodificado texto = SepararMarca(bytes);
    if (texto.codificacao == Codificacao::Utf8OuAnsi) {
        return texto.bytes.find('\n') != std::string_view::npos;
    }
    return Unidades(texto).find(u'\n') != std::u16string::npos;
}

std::optional<std::wstring> PrimeiraLinha(std::string_view bytes) {
    const TextoCodificado texto = SepararMarca(bytes);
    if (texto.codificacao == Codificacao::Utf8OuAnsi) {
        const auto linha = SemCrNoFim(texto.bytes.substr(0, texto.bytes.find('\n')));
        return plataforma::EhUtf8Valido(linha) ? plataforma::DeUtf8(linha)
                                               : plataforma::DeAnsi(linha);
    }
    const std::u16string unidades = Unidades(texto);
    const auto fim = unidades.find(u'\n');
    // Without a line end the line runs to the end of the input, which must then be whole.
    if (fim == std::u16string::npos && texto.bytes.size() % 2 != 0) return std::nullopt;
    return DeUtf16(SemCrNoFim(std::u16string_view(unidades).substr(0, fim)));
}

}  // namespace senha
