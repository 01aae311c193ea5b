/*
 * Moves the fake clock: Passar jumps between due agenda entries, while Esperar goes in fixed steps
 * and leaves the agenda alone. ComPrazo falls back on Esperar only when its work throws
 * ChamadaParada.
 */
#include "platform/headless/TempoMemoria.h"

#include <algorithm>

#include "platform/Arquivos.h"

namespace plataforma {

void TempoMemoria::Pausar(std::chrono::milliseconds duracao) { Passar(duracao); }

void TempoMemoria::Passar(std::chrono::milliseconds duracao, const std::function<bool()>& acordar) {
    const std::chrono::milliseconds fim = relogio + duracao;
    bool acordou = acordar && acordar();
    while (!acordou && !agenda.empty() && agenda.begin()->first <= fim) {
        // Taken out before it runs, so the work can add entries, which this loop also runs if due
        // by fim.
        auto proximo = agenda.extract(agenda.begin());
        // An overdue entry, say for 5 ms with the clock at 20, runs without turning the clock
        // back.
        relogio = std::max(relogio, proximo.key());
        proximo.mapped()();
        acordou = acordar && acordar();
    }
    if (!acordou) relogio = fim;
    if (aoPausar) aoPausar();
}

void TempoMemoria::Esperar(std::chrono::milliseconds duracao, const std::function<void()>& enquantoEspera) {
    for (std::chrono::milliseconds esperado{0}; esperado < duracao; esperado += kAtenderDuranteACopia) {
        relogio += kAtenderDuranteACopia;
        if (enquantoEspera) enquantoEspera();
    }
}

bool TempoMemoria::ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                            const std::function<void()>& enquantoEspera) {
    ++chamadasComPrazo;
    try {
        trabalho();
        return true;
    } catch (const ChamadaParada&) {
        Esperar(prazo, enquantoEspera);
        return false;
    }
}

}  // namespace plataforma
