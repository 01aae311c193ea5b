// The wait allowed to the server folder, spent by all the reads of one launch, night run's
// module or report together.
#pragma once

#include <chrono>
#include <functional>

#include "platform/Sistema.h"

class PrazoDoServidor {
public:
    PrazoDoServidor(plataforma::Sistema& sistema, std::chrono::milliseconds espera)
        : sistema_(sistema), restante_(espera) {}

    // Runs leitura under Sistema::ComPrazo with what is left: true when it answered in that
    // time; enquantoEspera runs meanwhile.
    bool Ler(std::function<void()> leitura, const std::function<void()>& enquantoEspera);

private:
    plataforma::Sistema& sistema_;
    std::chrono::milliseconds restante_;
};
