#include "atualizacao/EsperaPelaTrava.h"

#include <algorithm>

using plataforma::AndamentoDaCopia;
using plataforma::TentativaDeTrava;

namespace {

// Whether a copy of the module could have written this record. 0 of 0 is a holder that has
// not recorded anything yet.
bool Possivel(const AndamentoDaCopia& andamento, const std::optional<std::uint64_t>& tamanho) {
    if (andamento == AndamentoDaCopia{}) return true;
    return andamento.copiados <= andamento.total && (!tamanho || andamento.total == *tamanho);
}

}  // namespace

TravaEsperada EsperarATrava(plataforma::Travas& travas, plataforma::Tempo& tempo, const std::wstring& caminhoDaTrava,
                            const QuemEspera& espera, const PrazosDaTrava& prazos) {
    const std::chrono::milliseconds inicio = tempo.Relogio();
    std::optional<AndamentoDaCopia> visto;
    std::chrono::milliseconds vistoEm{};
    // Watched from before the first look, so that a holder that lets go after any look wakes
    // the wait that follows it.
    const std::unique_ptr<plataforma::VigiaDeTrava> vigia = travas.VigiarTrava(caminhoDaTrava);
    for (;;) {
        TentativaDeTrava tentativa = travas.TentarTravar(caminhoDaTrava);
        // Any answer after the first came after a pause.
        const bool esperou = visto.has_value();
        if (tentativa.situacao == TentativaDeTrava::Situacao::Obtida)
            return {std::move(tentativa.trava), esperou};
        if (tentativa.situacao == TentativaDeTrava::Situacao::Inutilizavel ||
            !Possivel(tentativa.andamento, espera.tamanho))
            return {nullptr, esperou};

        const std::chrono::milliseconds agora = tempo.Relogio();
        if (visto != tentativa.andamento) {
            visto = tentativa.andamento;
            vistoEm = agora;
            // Before its first record the holder has nothing to show.
            if (espera.progresso && visto->total != 0) espera.progresso(visto->copiados, visto->total);
        }
        if (agora - vistoEm >= prazos.parada || agora - inicio >= prazos.limite) return {nullptr, true};
        if (espera.enquantoEspera) espera.enquantoEspera();
        vigia->Aguardar(std::min(prazos.pausa, kAtenderACada));
    }
}

plataforma::ProgressoCopia AnotandoNaTrava(plataforma::Tempo& tempo, plataforma::TravaDeArquivo* trava,
                                           plataforma::ProgressoCopia progresso,
                                           const PrazosDaTrava& prazos) {
    if (trava == nullptr) return progresso;
    return [&tempo, trava, progresso = std::move(progresso), prazos,
            anotadoEm = std::optional<std::chrono::milliseconds>()](std::uint64_t copiados,
                                                                     std::uint64_t total) mutable {
        const std::chrono::milliseconds agora = tempo.Relogio();
        if (!anotadoEm || copiados == total || agora - *anotadoEm >= prazos.anotarACada) {
            trava->Anotar({copiados, total});
            anotadoEm = agora;
        }
        if (progresso) progresso(copiados, total);
    };
}
