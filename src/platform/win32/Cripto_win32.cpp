/*
 * Derives keys from passwords with PBKDF2 over HMAC-SHA-256, produces random bytes and hashes a
 * byte source with SHA-256, through bcrypt.dll functions looked up at run time. The operations
 * share one table of function pointers, filled once, and each tests the pointers it needs before
 * calling through them, so a missing function ends in an ErroES. A failed status while opening,
 * deriving, generating or hashing throws too, and no partial result is returned. Handles pass to
 * owners as soon as they are opened, so these exceptions do not leak them.
 */
#include <windows.h>
#include <bcrypt.h>

#include <limits>
#include <string>

#include "platform/Arquivos.h"
#include "platform/Cripto.h"
#include "platform/Texto.h"
#include "platform/win32/CargaTardia.h"
#include "platform/win32/Recursos.h"

namespace plataforma {

namespace {

// The few functions of bcrypt.dll the password and the report need, loaded together on first
// use.
struct FuncoesBCrypt {
    decltype(&BCryptOpenAlgorithmProvider) abrirAlgoritmo;
    decltype(&BCryptDeriveKeyPBKDF2) derivarPbkdf2;
    decltype(&BCryptGenRandom) gerarAleatorio;
    decltype(&BCryptCreateHash) criarResumo;
    decltype(&BCryptHashData) resumir;
    decltype(&BCryptFinishHash) concluirResumo;
    decltype(&BCryptDestroyHash) destruirResumo;
};

const FuncoesBCrypt& BCrypt() {
    // A local static is initialised once, on the first call, even when several threads arrive
    // together. An entry may be null, so callers test it before use.
    static const FuncoesBCrypt funcoes{
        win32::CarregarFuncao<decltype(&BCryptOpenAlgorithmProvider)>(
            L"bcrypt.dll", "BCryptOpenAlgorithmProvider"),
        win32::CarregarFuncao<decltype(&BCryptDeriveKeyPBKDF2)>(L"bcrypt.dll",
                                                                "BCryptDeriveKeyPBKDF2"),
        win32::CarregarFuncao<decltype(&BCryptGenRandom)>(L"bcrypt.dll", "BCryptGenRandom"),
        win32::CarregarFuncao<decltype(&BCryptCreateHash)>(L"bcrypt.dll", "BCryptCreateHash"),
        win32::CarregarFuncao<decltype(&BCryptHashData)>(L"bcrypt.dll", "BCryptHashData"),
        win32::CarregarFuncao<decltype(&BCryptFinishHash)>(L"bcrypt.dll", "BCryptFinishHash"),
        win32::CarregarFuncao<decltype(&BCryptDestroyHash)>(L"bcrypt.dll", "BCryptDestroyHash"),
    };
    return funcoes;
}

// NTSTATUS is signed and failures are negative. The cast keeps the 32 bits as they are, so
// -1073741811 is shown as C000000D.
[[noreturn]] void Falhou(const char* oque, NTSTATUS estado) {
    throw ErroES(std::string("A criptografia do sistema falhou (") + oque + ", 0x" +
                 Hexadecimal<char>(static_cast<unsigned long>(estado), 8) + ").");
}

[[noreturn]] void Indisponivel(const char* funcao) {
    throw ErroES(std::string("A criptografia do sistema não está disponível (") + funcao + ").");
}

// The API takes lengths as 32-bit ULONG while ours are size_t. Without this limit a 64-bit length
// of 4 GiB + 1 would be cast to 1 and the rest silently ignored.
constexpr std::size_t kMaiorUlong = std::numeric_limits<ULONG>::max();

// A hash object, destroyed through the same loaded function.
struct TraitsResumo {
    using Tipo = BCRYPT_HASH_HANDLE;
    static BCRYPT_HASH_HANDLE Nenhum() { return nullptr; }
    // Called without a null test: Sha256 checks destruirResumo before it creates a hash.
    static void Fechar(BCRYPT_HASH_HANDLE h) { BCrypt().destruirResumo(h); }
};

}  // namespace

std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view senha, std::span<const std::uint8_t> sal,
                                       std::uint32_t iteracoes, std::size_t tamanho) {
    // Checked before the casts to ULONG below. An empty password or salt passes this test; zero
    // iterations or an empty key does not.
    if (iteracoes == 0 || tamanho == 0 || tamanho > kMaiorUlong || senha.size() > kMaiorUlong ||
        sal.size() > kMaiorUlong) {
        throw ErroES("Parâmetros inválidos para a derivação da senha.");
    }
    const FuncoesBCrypt& bcrypt = BCrypt();
    if (!bcrypt.abrirAlgoritmo) Indisponivel("BCryptOpenAlgorithmProvider");
    if (!bcrypt.derivarPbkdf2) Indisponivel("BCryptDeriveKeyPBKDF2");

    BCRYPT_ALG_HANDLE aberto = nullptr;
    // PBKDF2 uses the hash as a keyed function, so the provider must be opened in HMAC mode;
    // BCryptDeriveKeyPBKDF2 rejects a plain hash handle.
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
    // The null algorithm handle is valid only together with BCRYPT_USE_SYSTEM_PREFERRED_RNG.
    const NTSTATUS estado = bcrypt.gerarAleatorio(nullptr, bytes.data(), static_cast<ULONG>(n),
                                                  BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (!BCRYPT_SUCCESS(estado)) Falhou("BCryptGenRandom", estado);
    return bytes;
}

std::array<std::uint8_t, 32> Sha256(FonteBytes& fonte) {
    const FuncoesBCrypt& bcrypt = BCrypt();
    if (!bcrypt.abrirAlgoritmo || !bcrypt.criarResumo || !bcrypt.resumir || !bcrypt.concluirResumo ||
        !bcrypt.destruirResumo)
        Indisponivel("BCryptCreateHash");
    BCRYPT_ALG_HANDLE aberto = nullptr;
    NTSTATUS estado = bcrypt.abrirAlgoritmo(&aberto, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    if (!BCRYPT_SUCCESS(estado)) Falhou("BCryptOpenAlgorithmProvider", estado);
    const win32::DonoAlgoritmoCripto algoritmo(aberto);
    BCRYPT_HASH_HANDLE criado = nullptr;
    // The system keeps the hash object's memory itself (Windows 7 and later).
    estado = bcrypt.criarResumo(algoritmo.get(), &criado, nullptr, 0, nullptr, 0, 0);
    if (!BCRYPT_SUCCESS(estado)) Falhou("BCryptCreateHash", estado);
    // Declared after algoritmo, so it is destroyed first: the hash goes before the provider it
    // came from.
    const win32::Dono<TraitsResumo> resumo(criado);

    std::vector<char> bloco(1 << 20);
    // Ler returning 0 ends the loop, so memory use stays at one block of 1 MiB whatever the
    // source's length. An empty source skips the loop and yields the SHA-256 of no bytes.
    while (const std::size_t lidos = fonte.Ler(bloco.data(), bloco.size())) {
        estado = bcrypt.resumir(resumo.get(), reinterpret_cast<PUCHAR>(bloco.data()),
                                static_cast<ULONG>(lidos), 0);
        if (!BCRYPT_SUCCESS(estado)) Falhou("BCryptHashData", estado);
    }
    std::array<std::uint8_t, 32> valor{};
    estado = bcrypt.concluirResumo(resumo.get(), valor.data(), static_cast<ULONG>(valor.size()), 0);
    if (!BCRYPT_SUCCESS(estado)) Falhou("BCryptFinishHash", estado);
    return valor;
}

}  // namespace plataforma
