// The native build's lock, condition and thread: the standard library's.
#include "platform/Sincronia.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/Falha.h"

namespace plataforma {

namespace {

// The casts must name the very type each constructor allocated: nothing checks a void*.
std::mutex& Mutex(void* sistema) { return *static_cast<std::mutex*>(sistema); }
std::condition_variable& Variavel(void* sistema) { return *static_cast<std::condition_variable*>(sistema); }

}  // namespace

ExclusaoMutua::ExclusaoMutua() : sistema_(new std::mutex) {}
// Deleting through the typed reference runs the mutex's destructor; deleting the void* itself
// would be undefined.
ExclusaoMutua::~ExclusaoMutua() { delete &Mutex(sistema_); }
void ExclusaoMutua::lock() { Mutex(sistema_).lock(); }
void ExclusaoMutua::unlock() { Mutex(sistema_).unlock(); }

Condicao::Condicao() : sistema_(new std::condition_variable) {}
Condicao::~Condicao() { delete &Variavel(sistema_); }

void Condicao::Esperar(ExclusaoMutua& exclusao, std::chrono::milliseconds espera) {
    // The caller must already hold exclusao: adopt_lock takes it over without locking again. The
    // wait unlocks it while asleep and locks it again before returning. Timeouts and spurious
    // wake-ups are not reported, so the caller must test its condition again.
    std::unique_lock mutex(Mutex(exclusao.sistema_), std::adopt_lock);
    (void)Variavel(sistema_).wait_for(mutex, espera);
    (void)mutex.release();  // still held, by the caller
}

void Condicao::Esperar(ExclusaoMutua& exclusao) {
    std::unique_lock mutex(Mutex(exclusao.sistema_), std::adopt_lock);
    Variavel(sistema_).wait(mutex);
    (void)mutex.release();
}

void Condicao::AcordarUm() { Variavel(sistema_).notify_one(); }
void Condicao::AcordarTodos() { Variavel(sistema_).notify_all(); }

void IniciarLinhaSolta(std::function<void()> corpo) {
    try {
        // Nobody can join a detached thread, so whatever corpo refers to must outlive it. An
        // exception leaving corpo ends the process.
        std::thread(std::move(corpo)).detach();
    } catch (const std::system_error& erro) {
        throw ErroES(erro.what());
    }
}

}  // namespace plataforma
