// Why a call to the system failed, in the few kinds that the portable code tells apart. The
// backend that met the failure chooses the kind; portable code decides on the kind alone and
// only shows or records the system's own code and text, never compares them.
#pragma once

#include <string>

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

}  // namespace plataforma
