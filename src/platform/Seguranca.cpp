/*
 * Works out which rights an access list may give to anybody not named in confiaveis: entries are
 * filtered by kind, reach and name, and the rights of those left are joined into one mask of plain
 * file rights that a caller can test bit by bit.
 */
#include "platform/Seguranca.h"

#include <algorithm>

namespace plataforma {

namespace {

// The generic rights of a mask replaced by the file rights they stand for, as an access check
// maps them.
std::uint32_t SemGenericos(std::uint32_t mascara) {
    using namespace direitos;
    // The generic bits are cleared here and their file rights added below: 0x80010000 (generic
    // read and delete) becomes 0x00130089.
    std::uint32_t mapeada = mascara & ~(kGenericoLeitura | kGenericoEscrita | kGenericoExecucao | kGenericoTudo);
    if (mascara & kGenericoLeitura) mapeada |= kLeituraDeArquivo;
    if (mascara & kGenericoEscrita) mapeada |= kEscritaDeArquivo;
    if (mascara & kGenericoExecucao) mapeada |= kExecucaoDeArquivo;
    if (mascara & kGenericoTudo) mapeada |= kTudoDeArquivo;
    return mapeada;
}

}  // namespace

std::uint32_t DireitosDeOutros(const SegurancaDaPasta& seguranca, std::initializer_list<Quem> confiaveis,
                               Alcance alcance) {
    // Every bit set, whatever confiaveis holds; a list that is present but empty gives 0.
    if (!seguranca.acessos) return ~std::uint32_t{0};
    std::uint32_t direitos = 0;
    for (const EntradaDeAcesso& entrada : *seguranca.acessos) {
        const bool aplica = alcance == Alcance::APasta ? !entrada.soParaHeranca : entrada.paraArquivos;
        if (!entrada.permite || !aplica || std::ranges::find(confiaveis, entrada.quem) != confiaveis.end())
            continue;
        direitos |= SemGenericos(entrada.direitos);
    }
    return direitos;
}

}  // namespace plataforma
