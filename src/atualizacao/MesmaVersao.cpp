/*
 * Compares size and last-write time alone; the contents are not read.
 */
#include "atualizacao/MesmaVersao.h"

#include <cstdint>

namespace {

// Two seconds in the 100-ns steps of file times.
constexpr std::uint64_t kToleranciaDeTempo = 2 * 10'000'000;

}  // namespace

bool MesmaVersao(const plataforma::DadosDoArquivo& local, const plataforma::DadosDoArquivo& servidor) {
    // The times are unsigned, so the smaller is taken from the larger to avoid wrapping.
    // 19,999,999 steps apart still match; 20,000,000 do not.
    const std::uint64_t distancia = local.escrita > servidor.escrita ? local.escrita - servidor.escrita
                                                                     : servidor.escrita - local.escrita;
    return local.tamanho == servidor.tamanho && distancia < kToleranciaDeTempo;
}
