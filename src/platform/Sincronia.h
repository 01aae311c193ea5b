// The lock, the condition and the thread that the deadline threads (Prazo) are built on. On
// Windows they are the system's own (an SRWLOCK, a CONDITION_VARIABLE, CreateThread), so that
// the program carries no thread library; natively they are the standard library's, so that
// the same logic runs in the unit tests.
#pragma once

#include <chrono>
#include <functional>

namespace plataforma {

// A lock that one thread holds at a time, not recursively. With lock and unlock, so that
// std::lock_guard holds it.
class ExclusaoMutua {
public:
    ExclusaoMutua();
    ~ExclusaoMutua();
    ExclusaoMutua(const ExclusaoMutua&) = delete;
    ExclusaoMutua& operator=(const ExclusaoMutua&) = delete;

    void lock();
    void unlock();

private:
    friend class Condicao;
    void* sistema_;  // the SRWLOCK itself (one pointer) on Windows; a std::mutex natively
};

// Lets exclusao go for as long as it lives, and takes it again on every path out.
class ExclusaoSolta {
public:
    explicit ExclusaoSolta(ExclusaoMutua& exclusao) : exclusao_(exclusao) { exclusao_.unlock(); }
    ~ExclusaoSolta() { exclusao_.lock(); }
    ExclusaoSolta(const ExclusaoSolta&) = delete;
    ExclusaoSolta& operator=(const ExclusaoSolta&) = delete;

private:
    ExclusaoMutua& exclusao_;
};

// What a thread waits on, holding an ExclusaoMutua, until another tells it that something changed.
class Condicao {
public:
    Condicao();
    ~Condicao();
    Condicao(const Condicao&) = delete;
    Condicao& operator=(const Condicao&) = delete;

    // Lets exclusao (held by the caller) go until woken or until espera passes, then takes it
    // again. It may also return with neither: the caller checks what it waits for again.
    void Esperar(ExclusaoMutua& exclusao, std::chrono::milliseconds espera);
    void Esperar(ExclusaoMutua& exclusao);  // with no time limit
    void AcordarUm();
    void AcordarTodos();

private:
    void* sistema_;  // the CONDITION_VARIABLE itself on Windows; a std::condition_variable natively
};

// Starts a thread that runs corpo and ends alone: nobody waits for it. Throws ErroES when the
// system cannot start one.
void IniciarLinhaSolta(std::function<void()> corpo);

}  // namespace plataforma
