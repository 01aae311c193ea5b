// What a file replace keeps of the file it replaces, and when it refuses, decided apart from
// the system that carries it out. Each caller names its policy; the Win32 backend
// (platform/win32/SubstituicaoArquivo.h) reads the destination, asks DecidirSubstituicao and
// does what the answer says.
#pragma once

#include <cstdint>

namespace plataforma {

// File attributes, with the values Windows gives them.
namespace atributo {
inline constexpr std::uint32_t kSomenteLeitura = 0x1;
inline constexpr std::uint32_t kOculto = 0x2;
inline constexpr std::uint32_t kSistema = 0x4;
inline constexpr std::uint32_t kPasta = 0x10;
inline constexpr std::uint32_t kArquivar = 0x20;  // changed since the last backup
inline constexpr std::uint32_t kLigacao = 0x400;  // a reparse point: link, junction, mount point
inline constexpr std::uint32_t kNaoIndexar = 0x2000;
}  // namespace atributo

struct PoliticaDeSubstituicao {
    // An existing destination may be replaced; else the replace fails when there is one.
    bool substituir = false;
    // The new file keeps the old one's access list and attributes (read-only excepted), and a
    // read-only old file is refused: someone chose to keep it as it is. Without this the new
    // file takes nothing from the old, and a read-only, hidden or system old file has those
    // attributes cleared so the replace can take place (put back should it fail).
    bool manterDoAnterior = false;
    // A destination or a folder that is a reparse point is refused, so that a link planted by
    // someone else never leads the write elsewhere.
    bool recusarLigacoes = false;
    // Where no new file can be made beside it, an existing destination is rewritten through
    // its own handle instead.
    bool reescreverNoLugar = false;
    // An existing destination that cannot be replaced because it is in use (a running
    // program, which may be renamed but neither overwritten nor deleted) is renamed aside in
    // its folder first, and gets its name back should the new file not take its place.
    bool afastarEmUso = false;
};

// config.txt and Zarpar.senha, saved by the user: what an administrator set on them stays.
inline constexpr PoliticaDeSubstituicao kArquivoDoUsuario{
    .substituir = true, .manterDoAnterior = true, .reescreverNoLugar = true};
// The installer's first config.txt, written by the system account in a folder that ordinary
// users may change: created only, never over anything, never through a link.
inline constexpr PoliticaDeSubstituicao kPrimeiraInstalacao{.recusarLigacoes = true};
// A module's local copy: nothing comes from the old file, which someone may have planted, and
// a copy that is running goes aside so that the update lands while its users keep working.
constexpr PoliticaDeSubstituicao CopiaDeModulo(bool sobrescrever) {
    return {.substituir = sobrescrever, .afastarEmUso = true};
}

// What is found where the new file is to go, before it is written.
struct EstadoDoDestino {
    bool pastaEhLigacao = false;
    bool existe = false;
    std::uint32_t atributos = 0;  // the existing destination's
};

struct PlanoDeSubstituicao {
    enum class Recusa { Nenhuma, Ligacao, Pasta, Existe, SomenteLeitura };
    Recusa recusa = Recusa::Nenhuma;
    // The old file's access list goes onto the new file.
    bool copiarAcesso = false;
    // The attributes the new file is given before it takes the old one's place.
    std::uint32_t atributosDoNovo = atributo::kArquivar;
    // Attributes cleared on the old file just before the replace.
    std::uint32_t liberarNoAnterior = 0;
    // The old file is renamed aside when the replace finds it in use.
    bool afastarEmUso = false;
};

PlanoDeSubstituicao DecidirSubstituicao(const PoliticaDeSubstituicao& politica,
                                        const EstadoDoDestino& destino);

}  // namespace plataforma
