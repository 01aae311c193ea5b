// A clock that moves only when the code pauses or waits, and deadlines that pass at once.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "platform/Tempo.h"

namespace plataforma {

class TempoMemoria : public Tempo {
public:
    // What a call meets in a folder whose server stopped answering (ArquivosMemoria::
    // pastasParadas): under ComPrazo that is its deadline passing; anywhere else it is thrown
    // out of the call, and no code of the launcher catches it, so a test sees the unguarded call.
    struct ChamadaParada {
        std::wstring caminho;
    };

    std::chrono::milliseconds relogio{0};  // moves only when the code pauses or waits
    std::function<void()> aoPausar;        // what other processes do during each pause
    // What other processes do at given moments of the clock: a pause that reaches a moment
    // runs what is due then, and a watch of a lock (VigiarTrava) wakes as soon as that made
    // or removed the lock. aoPausar still runs at the end of every pause and every wait.
    std::multimap<std::chrono::milliseconds, std::function<void()>> agenda;
    int leiturasPreparadas = 0;            // calls of PrepararLeituras
    int chamadasComPrazo = 0;              // calls of ComPrazo

    std::chrono::milliseconds Relogio() override { return relogio; }
    void Pausar(std::chrono::milliseconds duracao) override;
    // Runs trabalho at once; a stalled call in it passes the deadline: the clock moves on by
    // prazo, enquantoEspera heard every kAtenderDuranteACopia.
    bool ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                  const std::function<void()>& enquantoEspera) override;
    // Counts its calls: ComPrazo needs nothing made ready here.
    void PrepararLeituras() override { ++leiturasPreparadas; }
    // Lets duracao pass on the clock, running the agenda on the way; stops early, just after
    // the moment whose work made acordar true.
    void Passar(std::chrono::milliseconds duracao, const std::function<bool()>& acordar = {});
    // A wait of duracao while nothing moves, enquantoEspera heard every kAtenderDuranteACopia.
    void Esperar(std::chrono::milliseconds duracao, const std::function<void()>& enquantoEspera);
};

}  // namespace plataforma
