#include "platform/Substituicao.h"

namespace plataforma {

PlanoDeSubstituicao DecidirSubstituicao(const PoliticaDeSubstituicao& politica,
                                        const EstadoDoDestino& destino) {
    using Recusa = PlanoDeSubstituicao::Recusa;
    using namespace atributo;
    PlanoDeSubstituicao plano;
    const auto recusar = [&plano](Recusa motivo) {
        plano.recusa = motivo;
        return plano;
    };
    if (politica.recusarLigacoes &&
        (destino.pastaEhLigacao || (destino.existe && (destino.atributos & kLigacao))))
        return recusar(Recusa::Ligacao);
    if (!destino.existe) return plano;
    if (destino.atributos & kPasta) return recusar(Recusa::Pasta);
    if (!politica.substituir) return recusar(Recusa::Existe);
    if (politica.manterDoAnterior) {
        if (destino.atributos & kSomenteLeitura) return recusar(Recusa::SomenteLeitura);
        plano.copiarAcesso = true;
        // A changed file is due for backup whatever the old one's mark said.
        plano.atributosDoNovo |= destino.atributos & (kOculto | kSistema | kNaoIndexar);
    } else {
        plano.liberarNoAnterior = destino.atributos & (kSomenteLeitura | kOculto | kSistema);
    }
    plano.afastarEmUso = politica.afastarEmUso;
    return plano;
}

}  // namespace plataforma
