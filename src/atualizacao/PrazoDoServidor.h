// The wait allowed to the server folder, spent by all the reads of one launch, night run's
// module or report together.
#pragma once

#include <chrono>
#include <functional>

#include "platform/Tempo.h"

class PrazoDoServidor {
public:
    PrazoDoServidor(plataforma::Tempo& tempo, std::chrono::milliseconds espera) : tempo_(tempo), restante_(espera) {}

    // Runs leitura under Tempo::ComPrazo with what is left: true when it answered in that
    // time; enquantoEspera runs meanwhile.
    bool Ler(std::function<void()> leitura, const std::function<void()>& enquantoEspera);

private:
    plataforma::Tempo& tempo_;
    std::chrono::milliseconds restante_;
};
