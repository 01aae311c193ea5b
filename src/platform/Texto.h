// UTF-8, the encoding of error messages (std::exception::what) and of the password's bytes,
// to and from the program's UTF-16 text; bytes as hexadecimal text.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>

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

// The message of an error, ready to be shown.
inline std::wstring MensagemDe(const std::exception& erro) { return DeUtf8(erro.what()); }

}  // namespace plataforma
