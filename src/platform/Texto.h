// UTF-8, the encoding of error messages (std::exception::what) and of the password's bytes,
// to and from the program's UTF-16 text; bytes and numbers as text.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace plataforma {

// Invalid sequences become U+FFFD.
std::wstring DeUtf8(std::string_view bytes);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool EhUtf8Valido(std::string_view bytes);

// UTF-8 of the text; a surrogate pair becomes its character, an unpaired surrogate U+FFFD.
std::string ParaUtf8(std::wstring_view texto);

// The UTF-8 byte order mark, which tools of Windows put before UTF-8 text.
inline constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// A file time (100-ns steps since 1601-01-01 UTC, as DadosDoArquivo::escrita) in ISO 8601 UTC,
// to the second: "2026-01-05T08:30:00Z".
std::wstring DataIso(std::uint64_t passos);

// Two lower-case hexadecimal digits per byte.
std::string Hex(std::span<const std::uint8_t> bytes);

// An integer in decimal digits, a '-' before a negative one, zeros in front up to `largura`
// digits: what std::to_wstring gives, written here so that Zarpar.exe carries none of the
// printf family (about 27 KiB). Decimal<char> for narrow text.
template <class Caractere = wchar_t, std::integral Inteiro>
std::basic_string<Caractere> Decimal(Inteiro numero, std::size_t largura = 0) {
    const bool negativo = numero < 0;
    // Negated as unsigned, so that the most negative number has its digits too.
    auto resto = static_cast<std::make_unsigned_t<Inteiro>>(numero);
    if (negativo) resto = static_cast<std::make_unsigned_t<Inteiro>>(0 - resto);
    std::basic_string<Caractere> digitos;
    do {
        digitos.insert(digitos.begin(), static_cast<Caractere>('0' + resto % 10));
        resto /= 10;
    } while (resto != 0);
    if (digitos.size() < largura) digitos.insert(0, largura - digitos.size(), static_cast<Caractere>('0'));
    if (negativo) digitos.insert(digitos.begin(), static_cast<Caractere>('-'));
    return digitos;
}

// The last `digitos` hexadecimal digits of a number, upper case, zeros in front ("%08lX").
template <class Caractere = wchar_t>
std::basic_string<Caractere> Hexadecimal(std::uint64_t numero, std::size_t digitos) {
    std::basic_string<Caractere> texto(digitos, static_cast<Caractere>('0'));
    for (std::size_t i = digitos; i-- > 0; numero >>= 4)
        texto[i] = static_cast<Caractere>("0123456789ABCDEF"[numero & 15]);
    return texto;
}

// The message of an error, ready to be shown.
inline std::wstring MensagemDe(const std::exception& erro) { return DeUtf8(erro.what()); }

}  // namespace plataforma
