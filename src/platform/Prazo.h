// Work that may never return (a lookup on a server that stopped answering, a copy whose source
// stopped moving) made where it cannot hold its caller: on a thread of its own, waited for
// only so long while the caller's window keeps answering, and given up at its deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>

#include "platform/Sincronia.h"

namespace plataforma {

// Starts a thread that runs corpo and is left to end alone. Tests pass one whose threads
// begin late, as a new thread can under Wine while the loader holds it.
using IniciarLinha = std::function<void(std::function<void()> corpo)>;

// How a caller waits for its call. Every function here runs on the caller's thread, with no
// lock held; what one of them throws gives the call up (as at its deadline) and is thrown on.
struct Espera {
    // The call is given up once this passes: from the call, and again from each time andou
    // says it moved.
    std::chrono::milliseconds prazo{};
    // The longest the caller goes without hearing of the call: enquantoEspera and andou are
    // asked at least this often.
    std::chrono::milliseconds atenderACada{};
    std::function<void()> enquantoEspera{};  // a window lets its messages run
    // True when the call moved since it was last asked (a copy passes its progress on).
    std::function<bool()> andou{};
    // Stops the call at its deadline where it can be stopped (a read Windows can cancel),
    // so that it gets one more atenderACada to end and clean up. False when it is past the
    // point where it can be given up (a copy being put in place): it is waited for then.
    std::function<bool()> desistir{};
};

// The threads that calls with a deadline are given to. The rules:
// - A call never runs on its caller's thread. Its deadline counts from the call: a thread
//   that has not begun by then leaves it unanswered, as a server that did not answer.
// - Calls go to one thread, begun before the first (Preparar); one thread stays as long as
//   the process.
// - A new thread is started only when every thread is busy, which for one caller at a time
//   means stuck in a call that was given up: a later call (another folder, a second launch
//   once the server is back) never waits behind a call that may never return.
// - A call given up before a thread took it never runs.
// - A thread back from a call given up ends when another thread is free, so that the threads
//   are one again.
// - A call given up is left to end alone: it must own (or share) all it touches, and it may
//   still be running when its caller, and the object that made the call, are gone.
class LinhasComPrazo {
public:
    // iniciar starts each thread; empty, IniciarLinhaSolta.
    explicit LinhasComPrazo(IniciarLinha iniciar = {});
    // Its threads use it for as long as they run, which may be as long as the process: it is
    // made with new and never destroyed.
    ~LinhasComPrazo() = delete;

    // Starts the first thread, if there is none, and waits until it has begun (for at most
    // a few seconds): a thread begun while the process is not loading a DLL nor making its
    // windows never waits for the loader, and the first call's deadline is all its own.
    void Preparar();

    // Gives trabalho to a thread and waits for it as espera says. True when trabalho ended in
    // time; what it threw is thrown here. False when it was given up.
    bool Executar(std::function<void()> trabalho, const Espera& espera);

private:
    struct Chamada;
    void Iniciar();  // one more thread, under exclusao_
    void Servir();   // a thread's whole life
    // Gives chamada up; false when espera.desistir refuses. Under exclusao_, which it lets go
    // while espera.desistir runs.
    bool Desistir(const std::shared_ptr<Chamada>& chamada, const Espera& espera);

    const IniciarLinha iniciar_;
    ExclusaoMutua exclusao_;
    Condicao haChamada_;  // for the threads
    Condicao terminou_;   // for the callers
    std::list<std::shared_ptr<Chamada>> fila_;
    std::size_t livres_ = 0;  // threads started, begun or not, that run no call
};

// The process's own, which every Win32 read of the server folder and every copy that may be
// given up goes through. Its threads keep nothing of the process alive: ExitProcess ends them
// with the rest.
LinhasComPrazo& LinhasDoProcesso();

}  // namespace plataforma
