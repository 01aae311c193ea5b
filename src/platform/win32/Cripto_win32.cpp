#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <limits>
#include <string>

#include "platform/Cripto.h"
#include "platform/Sistema.h"
#include "platform/win32/CargaTardia.h"
#include "platform/win32/Recursos.h"

namespace plataforma {

namespace {

// The few functions of bcrypt.dll the password needs, loaded together on first use.
struct FuncoesBCrypt {
    decltype(&BCryptOpenAlgorithmProvider) abrirAlgoritmo;
    decltype(&BCryptDeriveKeyPBKDF2) derivarPbkdf2;
    decltype(&BCryptGenRandom) gerarAleatorio;
};

const FuncoesBCrypt& BCrypt() {
    static const FuncoesBCrypt funcoes{
        win32::CarregarFuncao<decltype(&BCryptOpenAlgorithmProvider)>(
            L"bcrypt.dll", "BCryptOpenAlgorithmProvider"),
        win32::CarregarFuncao<decltype(&BCryptDeriveKeyPBKDF2)>(L"bcrypt.dll",
                                                                "BCryptDeriveKeyPBKDF2"),
        win32::CarregarFuncao<decltype(&BCryptGenRandom)>(L"bcrypt.dll", "BCryptGenRandom"),
    };
    return funcoes;
}

[[noreturn]] void Falhou(const char* oque, NTSTATUS estado) {
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "0x%08lX", static_cast<unsigned long>(estado));
    throw ErroES(std::string("A criptografia do sistema falhou (") + oque + ", " + codigo + ").");
}

[[noreturn]] void Indisponivel(const char* funcao) {
    throw ErroES(std::string("A criptografia do sistema não está disponível (") + funcao + ").");
}

constexpr std::size_t kMaiorUlong = std::numeric_limits<ULONG>::max();

}  // namespace

std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view senha, std::span<const std::uint8_t> sal,
                                       std::uint32_t iteracoes, std::size_t tamanho) {
    if (iteracoes == 0 || tamanho == 0 || tamanho > kMaiorUlong || senha.size() > kMaiorUlong ||
        sal.size() > kMaiorUlong) {
        throw ErroES("Parâmetros inválidos para a derivação da senha.");
    }
    const FuncoesBCrypt& bcrypt = BCrypt();
    if (!bcrypt.abrirAlgoritmo) Indisponivel("BCryptOpenAlgorithmProvider");
    if (!bcrypt.derivarPbkdf2) Indisponivel("BCryptDeriveKeyPBKDF2");

    BCRYPT_ALG_HANDLE aberto = nullptr;
    NTSTATUS estado = bcrypt.abrirAlgoritmo(&aberto, BCRYPT_SHA256_ALGORITHM, nullptr,
                                            BCRYPT_ALG_HANDLE_HMAC_FLAG);
    if (!BCRYPT_SUCCESS(estado)) Falhou("BCryptOpenAlgorithmProvider", estado);
    const win32::DonoAlgoritmoCripto hmac(aberto);

    std::vector<std::uint8_t> chave(tamanho);
    // The API takes non-const pointers but only reads the password and the salt.
    estado = bcrypt.derivarPbkdf2(
        hmac.get(), reinterpret_cast<PUCHAR>(const_cast<char*>(senha.data())),
        static_cast<ULONG>(senha.size()), const_cast<PUCHAR>(sal.data()),
        static_cast<ULONG>(sal.size()), iteracoes, chave.data(), static_cast<ULONG>(tamanho), 0);
    if (!BCRYPT_SUCCESS(estado)) Falhou("BCryptDeriveKeyPBKDF2", estado);
    return chave;
}

std::vector<std::uint8_t> BytesAleatorios(std::size_t n) {
    if (n > kMaiorUlong) throw ErroES("Quantidade de bytes aleatórios grande demais.");
    std::vector<std::uint8_t> bytes(n);
    if (n == 0) return bytes;
    const FuncoesBCrypt& bcrypt = BCrypt();
    if (!bcrypt.gerarAleatorio) Indisponivel("BCryptGenRandom");
    const NTSTATUS estado = bcrypt.gerarAleatorio(nullptr, bytes.data(), static_cast<ULONG>(n),
                                                  BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (!BCRYPT_SUCCESS(estado)) Falhou("BCryptGenRandom", estado);
    return bytes;
}

}  // namespace plataforma
