// The system's cryptography, as the configuration password and the status report need it.
// The Win32 backend uses Windows' own (bcrypt.dll, loaded on first use); the native build
// uses OpenSSL's libcrypto.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plataforma {

class FonteBytes;

// PBKDF2 with HMAC-SHA-256 over the bytes of senha: `tamanho` bytes of derived key.
// iteracoes and tamanho must be at least 1. Throws ErroES when the system's cryptography fails.
std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view senha, std::span<const std::uint8_t> sal,
                                       std::uint32_t iteracoes, std::size_t tamanho);

// n bytes from the system's cryptographically secure generator. Throws ErroES on failure.
std::vector<std::uint8_t> BytesAleatorios(std::size_t n);

// SHA-256 of everything fonte gives, read to its end. Throws ErroES when reading or the
// system's cryptography fails.
std::array<std::uint8_t, 32> Sha256(FonteBytes& fonte);

}  // namespace plataforma
