// The system's cryptography, as the configuration password needs it. The Win32 backend uses
// Windows' own (bcrypt.dll, loaded on first use); the native build uses OpenSSL's libcrypto.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plataforma {

// PBKDF2 with HMAC-SHA-256 over the bytes of senha: `tamanho` bytes of derived key.
// iteracoes and tamanho must be at least 1. Throws ErroES when the system's cryptography fails.
std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view senha, std::span<const std::uint8_t> sal,
                                       std::uint32_t iteracoes, std::size_t tamanho);

// n bytes from the system's cryptographically secure generator. Throws ErroES on failure.
std::vector<std::uint8_t> BytesAleatorios(std::size_t n);

}  // namespace plataforma
