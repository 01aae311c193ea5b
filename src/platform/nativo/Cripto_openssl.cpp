/*
 * Derives keys from passwords, draws random bytes and hashes a byte source, all through OpenSSL.
 * The three functions share no state and can be called in any order. Each turns an OpenSSL failure
 * into an ErroES, so a caller never receives a half-filled result.
 */
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

#include "platform/Arquivos.h"
#include "platform/Cripto.h"

namespace plataforma {

std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view senha, std::span<const std::uint8_t> sal,
                                       std::uint32_t iteracoes, std::size_t tamanho) {
    // OpenSSL takes these values as int, so larger ones are refused before the casts below could
    // make them negative. An empty password or salt passes; zero iterations or a zero-length key
    // does not.
    if (iteracoes == 0 || iteracoes > INT_MAX || tamanho == 0 || tamanho > INT_MAX ||
        senha.size() > INT_MAX || sal.size() > INT_MAX) {
        throw ErroES("Parâmetros inválidos para a derivação da senha.");
    }
    std::vector<std::uint8_t> chave(tamanho);
    if (PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()), sal.data(),
                          static_cast<int>(sal.size()), static_cast<int>(iteracoes), EVP_sha256(),
                          static_cast<int>(tamanho), chave.data()) != 1) {
        throw ErroES("A criptografia do sistema falhou ao derivar a senha.");
    }
    return chave;
}

std::vector<std::uint8_t> BytesAleatorios(std::size_t n) {
    if (n > INT_MAX) throw ErroES("Quantidade de bytes aleatórios grande demais.");
    std::vector<std::uint8_t> bytes(n);
    // With n == 0 the generator is not asked and the empty vector is returned.
    if (n > 0 && RAND_bytes(bytes.data(), static_cast<int>(n)) != 1) {
        throw ErroES("O gerador de números aleatórios do sistema falhou.");
    }
    return bytes;
}

std::array<std::uint8_t, 32> Sha256(FonteBytes& fonte) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexto(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!contexto || EVP_DigestInit_ex(contexto.get(), EVP_sha256(), nullptr) != 1)
        throw ErroES("A criptografia do sistema falhou ao calcular o SHA-256.");
    // One block of 1,048,576 bytes is reused, so memory use does not grow with the source.
    std::vector<char> bloco(1 << 20);
    // A read of zero bytes ends the loop. Hashing starts wherever the source stands, so bytes read
    // earlier are not counted.
    while (const std::size_t lidos = fonte.Ler(bloco.data(), bloco.size())) {
        if (EVP_DigestUpdate(contexto.get(), bloco.data(), lidos) != 1)
            throw ErroES("A criptografia do sistema falhou ao calcular o SHA-256.");
    }
    std::array<std::uint8_t, 32> valor{};
    if (EVP_DigestFinal_ex(contexto.get(), valor.data(), nullptr) != 1)
        throw ErroES("A criptografia do sistema falhou ao calcular o SHA-256.");
    return valor;
}

}  // namespace plataforma
