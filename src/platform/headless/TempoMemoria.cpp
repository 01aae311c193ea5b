#include "platform/headless/TempoMemoria.h"

#include "platform/Arquivos.h"

namespace plataforma {

void TempoMemoria::Pausar(std::chrono::milliseconds duracao) {
    relogio += duracao;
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
