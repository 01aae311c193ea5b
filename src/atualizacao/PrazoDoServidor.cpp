/*
 * Charges the time each read takes to one shared remainder, so a slow read leaves less for those
 * after it.
 */
#include "atualizacao/PrazoDoServidor.h"

#include <algorithm>

bool PrazoDoServidor::Ler(std::function<void()> leitura, const std::function<void()>& enquantoEspera) {
    const std::chrono::milliseconds inicio = tempo_.Relogio();
    const bool respondeu = tempo_.ComPrazo(std::move(leitura), restante_, enquantoEspera);
    // With 200 ms left, a read that takes 250 leaves 0, not -50.
    restante_ = std::max(std::chrono::milliseconds::zero(), restante_ - (tempo_.Relogio() - inicio));
    return respondeu;
}
