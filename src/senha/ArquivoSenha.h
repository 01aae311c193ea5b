// The configuration password of an installation, kept beside Zarpar.exe in "Zarpar.senha"
// as a salted PBKDF2-HMAC-SHA256 hash, never in the clear. The file is one ASCII line:
//
//   pbkdf2-sha256$<iterations>$<salt: 32 lower-case hex digits>$<hash: 64 lower-case hex digits>CR LF
//
// The password's bytes are its UTF-8 encoding.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Arquivos.h"
#include "platform/Processos.h"
#include "senha/SenhaEsperada.h"

namespace senha {

inline constexpr wchar_t kNomeArquivoSenha[] = L"Zarpar.senha";
// New files use this many iterations; a file may hold any count in the accepted range.
inline constexpr std::uint32_t kIteracoesNovas = 600'000;
inline constexpr std::uint32_t kIteracoesMinimas = 100'000;
inline constexpr std::uint32_t kIteracoesMaximas = 10'000'000;

struct RegistroSenha {
    std::uint32_t iteracoes = 0;
    std::array<std::uint8_t, 16> sal{};
    std::array<std::uint8_t, 32> hash{};
    bool operator==(const RegistroSenha&) const = default;
};

// The password file of the installation in `pasta` (with or without its final backslash).
std::wstring CaminhoArquivoSenha(const std::wstring& pasta);
// The password file beside the running executable.
std::wstring CaminhoArquivoSenha(plataforma::Processos& processos);

// The file's line, CR LF included.
std::string SerializarRegistro(const RegistroSenha& registro);
// The record of a file's contents, or nullopt unless they have exactly the shape above with
// an iteration count in the accepted range. Tolerated, as copies made by scripts have them: a
// UTF-8 byte order mark before the line, an LF alone or no line end after it.
std::optional<RegistroSenha> InterpretarRegistro(std::string_view conteudo);

// A record for the password with a fresh random salt. Throws ErroES when the system's
// cryptography fails.
RegistroSenha CriarRegistro(const std::wstring& senha, std::uint32_t iteracoes = kIteracoesNovas);
// True when the record was made from this password; compares the hashes in constant time.
// Throws ErroES when the system's cryptography fails.
bool RegistroConfere(const RegistroSenha& registro, const std::wstring& digitada);

// The record in the file, or nullopt when the file is missing, unreadable, larger than a
// record can be, or not well-formed.
std::optional<RegistroSenha> LerRegistro(plataforma::Arquivos& arquivos, const std::wstring& caminho);

// Writes a new record for the password to the file at `caminho`, replacing it atomically.
// Throws ErroES.
void GravarSenhaEm(plataforma::Arquivos& arquivos, const std::wstring& caminho,
                   const std::wstring& senha);
// The same for the file beside the running executable.
void GravarSenha(plataforma::Arquivos& arquivos, plataforma::Processos& processos,
                 const std::wstring& senha);

// The password stored in the installation's file, read again at every check. No file, a
// damaged or unreadable one, or a failure of the cryptography all mean "wrong password".
class SenhaGuardada final : public SenhaEsperada {
public:
    SenhaGuardada(plataforma::Arquivos& arquivos, plataforma::Processos& processos)
        : arquivos_(arquivos), processos_(processos) {}
    bool Confere(const std::wstring& digitada) const noexcept override;

private:
    plataforma::Arquivos& arquivos_;
    plataforma::Processos& processos_;
};

}  // namespace senha
