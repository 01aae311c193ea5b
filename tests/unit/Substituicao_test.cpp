// What a file replace keeps of the old file and when it refuses, for each caller's policy.
#include <gtest/gtest.h>

#include "platform/Substituicao.h"

namespace {

using namespace plataforma;
using namespace plataforma::atributo;
using Recusa = PlanoDeSubstituicao::Recusa;

// Each row gives a policy and the state of the destination, and compares the plan that comes back.
// No file is made: the attributes and links are plain values.
TEST(Substituicao, CadaPoliticaDecideOQuePassaEOQueRecusa) {
    // The two module policies part ways over an existing file: with true it is replaced, with
    // false it is refused as Existe.
    const PoliticaDeSubstituicao modulo = CopiaDeModulo(true), primeiraCopia = CopiaDeModulo(false);
    const struct {
        const char* caso;
        PoliticaDeSubstituicao politica;
        // Fields left out keep their defaults, so an empty state means that nothing has that name
        // and the folder is not a link.
        EstadoDoDestino destino;
        // Fields left out here are checked too, against the defaults of the plan. The module rows
        // rely on this to show that neither the access list nor the attributes are carried over.
        PlanoDeSubstituicao esperado;  // past a refusal, only the refusal is compared
    } casos[] = {
        {.caso = "user file, first save", .politica = kArquivoDoUsuario, .destino = {},
         .esperado = {}},
        {.caso = "user file: its access list stays", .politica = kArquivoDoUsuario,
         .destino = {.existe = true, .atributos = kArquivar}, .esperado = {.copiarAcesso = true}},
        {.caso = "user file: hidden, system and not indexed stay", .politica = kArquivoDoUsuario,
         .destino = {.existe = true, .atributos = kOculto | kSistema | kNaoIndexar},
         .esperado = {.copiarAcesso = true,
                      .atributosDoNovo = kArquivar | kOculto | kSistema | kNaoIndexar}},
        {.caso = "user file: read-only is refused", .politica = kArquivoDoUsuario,
         .destino = {.existe = true, .atributos = kSomenteLeitura | kOculto},
         .esperado = {.recusa = Recusa::SomenteLeitura}},
        {.caso = "user file: a folder by that name", .politica = kArquivoDoUsuario,
         .destino = {.existe = true, .atributos = kPasta}, .esperado = {.recusa = Recusa::Pasta}},
        {.caso = "user file in a linked folder", .politica = kArquivoDoUsuario,
         .destino = {.pastaEhLigacao = true, .existe = true}, .esperado = {.copiarAcesso = true}},
        {.caso = "installer, nothing there", .politica = kPrimeiraInstalacao, .destino = {},
         .esperado = {}},
        {.caso = "installer, a file there", .politica = kPrimeiraInstalacao,
         .destino = {.existe = true, .atributos = kArquivar},
         .esperado = {.recusa = Recusa::Existe}},
        {.caso = "installer, a link as the file", .politica = kPrimeiraInstalacao,
         .destino = {.existe = true, .atributos = kLigacao},
         .esperado = {.recusa = Recusa::Ligacao}},
        {.caso = "installer, a linked folder", .politica = kPrimeiraInstalacao,
         .destino = {.pastaEhLigacao = true}, .esperado = {.recusa = Recusa::Ligacao}},
        {.caso = "module: nothing carried, read-only, hidden and system cleared for the replace",
         .politica = modulo,
         .destino = {.existe = true,
                     .atributos = kSomenteLeitura | kOculto | kSistema | kNaoIndexar},
         .esperado = {.liberarNoAnterior = kSomenteLeitura | kOculto | kSistema,
                      .afastarEmUso = true}},
        {.caso = "module in a linked local folder", .politica = modulo,
         .destino = {.pastaEhLigacao = true, .existe = true}, .esperado = {.afastarEmUso = true}},
        {.caso = "module: a folder by that name", .politica = modulo,
         .destino = {.existe = true, .atributos = kPasta}, .esperado = {.recusa = Recusa::Pasta}},
        {.caso = "module, first copy", .politica = primeiraCopia, .destino = {}, .esperado = {}},
        {.caso = "module, first copy finds one", .politica = primeiraCopia,
         .destino = {.existe = true}, .esperado = {.recusa = Recusa::Existe}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Some rows fix which refusal comes first: for the installer, a link that exists gives
        // Ligacao, not Existe.
        const PlanoDeSubstituicao plano = DecidirSubstituicao(c.politica, c.destino);
        EXPECT_EQ(plano.recusa, c.esperado.recusa);
        // The plan's own refusal is tested, so a row refused by mistake reports that one
        // difference and the loop goes on to the next row.
        if (plano.recusa != Recusa::Nenhuma) continue;
        EXPECT_EQ(plano.copiarAcesso, c.esperado.copiarAcesso);
        // The user's hidden, system and not indexed file gets those three back plus kArquivar,
        // which the old file did not have.
        EXPECT_EQ(plano.atributosDoNovo, c.esperado.atributosDoNovo);
        // Of the module's four attributes only three are cleared: kNaoIndexar is left out, as it
        // does not have to go for the replace.
        EXPECT_EQ(plano.liberarNoAnterior, c.esperado.liberarNoAnterior);
        // Expected just where a module replaces an existing file, not for its first copy or for a
        // user's file.
        EXPECT_EQ(plano.afastarEmUso, c.esperado.afastarEmUso);
    }
}

}  // namespace
