// The clock, pauses, and calls run under a deadline.
#pragma once

#include <chrono>
#include <functional>

namespace plataforma {

class Tempo {
public:
    // A clock that only moves forward, from an arbitrary start.
    virtual std::chrono::milliseconds Relogio() = 0;

    // Returns after duracao has passed.
    virtual void Pausar(std::chrono::milliseconds duracao) = 0;

    // Runs trabalho where a call that stalls (a lookup on a server that stopped answering)
    // cannot hold the caller, waiting for it at most prazo and calling enquantoEspera at least
    // every kAtenderDuranteACopia (Arquivos.h) meanwhile. True when it ended in time (what it
    // threw is thrown here); false when it did not, and then it is left to end alone: trabalho
    // must own or share all it touches (see Prazo.h).
    virtual bool ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                          const std::function<void()>& enquantoEspera) = 0;
    // Makes ready, and waits a moment for, what ComPrazo runs its calls on (a thread that must
    // have begun before the loader gets busy), so that the first read spends none of its
    // deadline on it. Each mode calls it before its first read; the launcher window once it
    // is on the screen, not before, since it would slow the window's first paint.
    virtual void PrepararLeituras() = 0;

protected:
    ~Tempo() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
