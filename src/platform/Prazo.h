// A call that may never return (a lookup on a server that stopped answering) made where it
// cannot hold its caller: on a thread of its own, waited for only so long.
#pragma once

#include <chrono>
#include <functional>

namespace plataforma {

// How long the thread may take to begin: one that has not begun by then is held by the
// process, not by the call, and the call is made on the caller's thread instead.
inline constexpr std::chrono::milliseconds kComecoDaLinha{1000};

// Runs trabalho on a new thread and waits at most prazo for it, calling enquantoEspera at
// least every atenderACada meanwhile (a window lets its messages run). True when trabalho
// ended in time, or when the thread had not begun within kComecoDaLinha and trabalho was
// then run here; what it threw is thrown here. False when it did not: its thread is left to
// end alone, detached, so trabalho must own (or share) all it touches once it was given up.
// The thread keeps nothing of the process alive: ExitProcess ends it with the rest.
bool ExecutarComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                      std::chrono::milliseconds atenderACada, const std::function<void()>& enquantoEspera);

}  // namespace plataforma
