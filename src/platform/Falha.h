// Why a call to the system failed, in the few kinds that the portable code tells apart. The
// backend that met the failure chooses the kind; portable code decides on the kind alone and
// only shows or records the system's own code and text, never compares them.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace plataforma {

enum class TipoDeFalha {
    Nenhuma,       // no failure
    NaoEncontrado, // no such file or folder
    AcessoNegado,  // no rights, or what is there cannot be used this way (a folder, read-only)
    EmUso,         // another process holds it open or runs it
    DiscoCheio,    // no room left on the disk
    Rede,          // the network or the server on it did not answer
    Outra,         // any other failure
};

struct Falha {
    TipoDeFalha tipo = TipoDeFalha::Nenhuma;
    unsigned long codigo = 0;  // the system's own code, to show and record as it is
    std::wstring texto{};      // the system's own text for it; may be empty
    explicit operator bool() const { return tipo != TipoDeFalha::Nenhuma; }
};

// The cause in a few Portuguese words, as an administrator reads it beside the code: the kind
// in words, or for any other kind the system's own text.
std::wstring CausaEmPalavras(const Falha& falha);

// The system's code in decimal, as Windows shows it.
std::wstring CodigoEmTexto(const Falha& falha);

// An input/output failure, with a message that can be shown to the user as it stands and,
// when a system call failed, that call's failure.
class ErroES : public std::runtime_error {
public:
    explicit ErroES(const std::string& mensagem, Falha falha = {})
        : std::runtime_error(mensagem), falha_(std::move(falha)) {}
    explicit ErroES(const char* mensagem) : ErroES(std::string(mensagem)) {}
    // None when no system call gave one.
    const Falha& falha() const { return falha_; }

private:
    Falha falha_;
};

// The failure behind an error: the system call's, or for any other error a failure of another
// kind with the error's message as its text.
Falha FalhaDoErro(const std::exception& erro);

}  // namespace plataforma
