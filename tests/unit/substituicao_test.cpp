// What a file replace keeps of the old file and when it refuses, for each caller's policy.
#include <gtest/gtest.h>

#include "platform/Substituicao.h"

namespace {

using namespace plataforma;
using namespace plataforma::atributo;
using Recusa = PlanoDeSubstituicao::Recusa;

TEST(Substituicao, CadaPoliticaDecideOQuePassaEOQueRecusa) {
    const PoliticaDeSubstituicao modulo = CopiaDeModulo(true), primeiraCopia = CopiaDeModulo(false);
    const struct {
        const char* caso;
        PoliticaDeSubstituicao politica;
        EstadoDoDestino destino;
        Recusa recusa;
        bool copiarAcesso;
        std::uint32_t atributosDoNovo, liberarNoAnterior;
        bool afastarEmUso = false;  // a running old file goes aside
    } casos[] = {
        {"user file, first save", kArquivoDoUsuario, {}, Recusa::Nenhuma, false, kArquivar, 0},
        {"user file: its access list stays", kArquivoDoUsuario, {false, true, kArquivar},
         Recusa::Nenhuma, true, kArquivar, 0},
        {"user file: hidden, system and not indexed stay", kArquivoDoUsuario,
         {false, true, kOculto | kSistema | kNaoIndexar}, Recusa::Nenhuma, true,
         kArquivar | kOculto | kSistema | kNaoIndexar, 0},
        {"user file: read-only is refused", kArquivoDoUsuario, {false, true, kSomenteLeitura | kOculto},
         Recusa::SomenteLeitura, false, kArquivar, 0},
        {"user file: a folder by that name", kArquivoDoUsuario, {false, true, kPasta}, Recusa::Pasta,
         false, kArquivar, 0},
        {"user file in a linked folder", kArquivoDoUsuario, {true, true, 0}, Recusa::Nenhuma, true,
         kArquivar, 0},
        {"installer, nothing there", kPrimeiraInstalacao, {}, Recusa::Nenhuma, false, kArquivar, 0},
        {"installer, a file there", kPrimeiraInstalacao, {false, true, kArquivar}, Recusa::Existe,
         false, kArquivar, 0},
        {"installer, a link as the file", kPrimeiraInstalacao, {false, true, kLigacao},
         Recusa::Ligacao, false, kArquivar, 0},
        {"installer, a linked folder", kPrimeiraInstalacao, {true, false, 0}, Recusa::Ligacao, false,
         kArquivar, 0},
        {"module: nothing carried, read-only, hidden and system cleared for the replace", modulo,
         {false, true, kSomenteLeitura | kOculto | kSistema | kNaoIndexar}, Recusa::Nenhuma, false,
         kArquivar, kSomenteLeitura | kOculto | kSistema, true},
        {"module in a linked local folder", modulo, {true, true, 0}, Recusa::Nenhuma, false, kArquivar, 0,
         true},
        {"module: a folder by that name", modulo, {false, true, kPasta}, Recusa::Pasta, false, kArquivar, 0},
        {"module, first copy", primeiraCopia, {}, Recusa::Nenhuma, false, kArquivar, 0},
        {"module, first copy finds one", primeiraCopia, {false, true, 0}, Recusa::Existe, false,
         kArquivar, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const PlanoDeSubstituicao plano = DecidirSubstituicao(c.politica, c.destino);
        EXPECT_EQ(plano.recusa, c.recusa);
        if (plano.recusa != Recusa::Nenhuma) continue;
        EXPECT_EQ(plano.copiarAcesso, c.copiarAcesso);
        EXPECT_EQ(plano.atributosDoNovo, c.atributosDoNovo);
        EXPECT_EQ(plano.liberarNoAnterior, c.liberarNoAnterior);
        EXPECT_EQ(plano.afastarEmUso, c.afastarEmUso);
    }
}

}  // namespace
