// The lock, condition and thread of the Windows build: the system's own, which need no thread
// library in the program.
#include "platform/Sincronia.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/win32/ErroSistema.h"

namespace plataforma {

namespace {

// Both are a single pointer that starts as zero (SRWLOCK_INIT, CONDITION_VARIABLE_INIT), kept
// in the object itself, and need nothing to be freed.
static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*));
SRWLOCK* Srw(void*& sistema) { return reinterpret_cast<SRWLOCK*>(&sistema); }
CONDITION_VARIABLE* Variavel(void*& sistema) { return reinterpret_cast<CONDITION_VARIABLE*>(&sistema); }

// Below INFINITE, which would wait for good.
DWORD Milissegundos(std::chrono::milliseconds espera) {
    return static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(espera.count(), 0, INFINITE - 1));
}

DWORD WINAPI Correr(void* levado) {
    const std::unique_ptr<std::function<void()>> corpo(static_cast<std::function<void()>*>(levado));
    (*corpo)();
    return 0;
}

}  // namespace

ExclusaoMutua::ExclusaoMutua() { InitializeSRWLock(Srw(sistema_)); }
ExclusaoMutua::~ExclusaoMutua() = default;
void ExclusaoMutua::lock() { AcquireSRWLockExclusive(Srw(sistema_)); }
void ExclusaoMutua::unlock() { ReleaseSRWLockExclusive(Srw(sistema_)); }

Condicao::Condicao() { InitializeConditionVariable(Variavel(sistema_)); }
Condicao::~Condicao() = default;

void Condicao::Esperar(ExclusaoMutua& exclusao, std::chrono::milliseconds espera) {
    // Whether woken or timed out, the caller checks again: the result says nothing more.
    (void)SleepConditionVariableSRW(Variavel(sistema_), Srw(exclusao.sistema_), Milissegundos(espera), 0);
}

void Condicao::Esperar(ExclusaoMutua& exclusao) {
    (void)SleepConditionVariableSRW(Variavel(sistema_), Srw(exclusao.sistema_), INFINITE, 0);
}

void Condicao::AcordarUm() { WakeConditionVariable(Variavel(sistema_)); }
void Condicao::AcordarTodos() { WakeAllConditionVariable(Variavel(sistema_)); }

void IniciarLinhaSolta(std::function<void()> corpo) {
    auto levado = std::make_unique<std::function<void()>>(std::move(corpo));
    const HANDLE linha = CreateThread(nullptr, 0, Correr, levado.get(), 0, nullptr);
    if (!linha) throw win32::ErroDoSistema("CreateThread");
    (void)levado.release();  // the thread's now: Correr frees it
    CloseHandle(linha);
}

}  // namespace plataforma
