// A call that may never return (a lookup on a server that stopped answering) made where it
// cannot hold its caller: on a reading thread, waited for only so long.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace plataforma {

// Starts a thread that runs corpo and is left to end alone. Tests pass one whose threads
// begin late, as a new thread can under Wine while the loader holds it.
using IniciarLinha = std::function<void(std::function<void()> corpo)>;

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
class LinhasDeLeitura {
public:
    // iniciar starts each thread; empty, a plain detached std::thread.
    explicit LinhasDeLeitura(IniciarLinha iniciar = {});
    // Its threads use it for as long as they run, which may be as long as the process: it is
    // made with new and never destroyed.
    ~LinhasDeLeitura() = delete;

    // Starts the first thread, if there is none, and waits until it has begun (for at most
    // a few seconds): a thread begun while the process is not loading a DLL nor making its
    // windows never waits for the loader, and the first read's deadline is all the server's.
    void Preparar();

    // Gives trabalho to a thread and waits at most prazo for it, calling enquantoEspera at
    // least every atenderACada meanwhile (a window lets its messages run). True when trabalho
    // ended in time; what it threw is thrown here. False when it did not: it is left to end
    // alone, so it must own (or share) all it touches, and may never run at all.
    bool Executar(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                  std::chrono::milliseconds atenderACada, const std::function<void()>& enquantoEspera);

private:
    struct Chamada;
    void Iniciar();  // one more thread, under mutex_
    void Servir();   // a thread's whole life

    const IniciarLinha iniciar_;
    std::mutex mutex_;
    std::condition_variable haChamada_;  // for the threads
    std::condition_variable terminou_;   // for the callers
    std::list<std::shared_ptr<Chamada>> fila_;
    std::size_t livres_ = 0;  // threads started, begun or not, that run no call
};

// The process's own, which every Win32 read of the server folder goes through. Its threads
// keep nothing of the process alive: ExitProcess ends them with the rest.
LinhasDeLeitura& LinhasDoProcesso();

}  // namespace plataforma
