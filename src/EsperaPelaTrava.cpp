/*
 * Lets one process wait for a lock file while showing the progress its holder records there, and
 * makes the holder's copy progress leave those records. The waiter polls and gives up with null
 * when the lock is unusable or time runs out.
 */
#include "EsperaPelaTrava.h"

#include <optional>

using plataforma::Andamento;
using plataforma::TentativaDeTrava;

std::unique_ptr<plataforma::TravaDeArquivo> EsperarATrava(plataforma::Sistema& sistema,
                                                          const std::wstring& caminhoDaTrava,
                                                          const plataforma::ProgressoCopia& progresso,
                                                          const PrazosDaTrava& prazos) {
    const std::chrono::milliseconds inicio = sistema.Relogio();
    std::optional<Andamento> visto;
    std::chrono::milliseconds vistoEm{};
    for (;;) {
        TentativaDeTrava tentativa = sistema.TentarTravar(caminhoDaTrava);
        if (tentativa.situacao == TentativaDeTrava::Situacao::Obtida) return std::move(tentativa.trava);
        if (tentativa.situacao == TentativaDeTrava::Situacao::Inutilizavel) return nullptr;

        const std::chrono::milliseconds agora = sistema.Relogio();
        // The empty optional differs from any record, so the first look starts the stall clock.
        if (visto != tentativa.andamento) {
            visto = tentativa.andamento;
            vistoEm = agora;
            // Before its first record the holder has nothing to show.
            if (progresso && visto->total != 0) progresso(visto->copiados, visto->total);
        }
        // New progress renews the first limit but never the second, which caps the whole wait.
        if (agora - vistoEm >= prazos.parada || agora - inicio >= prazos.limite) return nullptr;
        sistema.Pausar(prazos.pausa);
    }
}

// The returned function keeps a reference to sistema and the bare trava pointer, so both must
// outlive it.
plataforma::ProgressoCopia AnotandoNaTrava(plataforma::Sistema& sistema,
                                           plataforma::TravaDeArquivo* trava,
                                           plataforma::ProgressoCopia progresso,
                                           const PrazosDaTrava& prazos) {
    if (trava == nullptr) return progresso;
    return [&sistema, trava, progresso = std::move(progresso), prazos,
            anotadoEm = std::optional<std::chrono::milliseconds>()](std::uint64_t copiados,
                                                                     std::uint64_t total) mutable {
        const std::chrono::milliseconds agora = sistema.Relogio();
        // The first and final calls are always recorded, others only once the interval has passed:
        // at 500 ms, calls at 0, 200 and 600 record 0 and 600.
        if (!anotadoEm || copiados == total || agora - *anotadoEm >= prazos.anotarACada) {
            trava->Anotar({copiados, total});
            anotadoEm = agora;
        }
        if (progresso) progresso(copiados, total);
    };
}
