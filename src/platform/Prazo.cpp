#include "platform/Prazo.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace plataforma {

namespace {

// Shared by the waiter and the thread, so that whichever is left last frees it.
struct Andamento {
    std::mutex mutex;
    std::condition_variable terminou;
    bool comecou = false;     // the thread has taken the work
    bool dispensada = false;  // the waiter made the call itself: the thread must not
    bool feito = false;
    std::exception_ptr erro;
};

}  // namespace

bool ExecutarComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                      std::chrono::milliseconds atenderACada, const std::function<void()>& enquantoEspera) {
    auto andamento = std::make_shared<Andamento>();
    auto compartilhado = std::make_shared<std::function<void()>>(std::move(trabalho));
    std::thread([andamento, compartilhado] {
        {
            const std::lock_guard trava(andamento->mutex);
            if (andamento->dispensada) return;
            andamento->comecou = true;
        }
        std::exception_ptr erro;
        try {
            (*compartilhado)();
        } catch (...) {
            erro = std::current_exception();
        }
        const std::lock_guard trava(andamento->mutex);
        andamento->feito = true;
        andamento->erro = erro;
        andamento->terminou.notify_all();
    }).detach();

    const auto inicio = std::chrono::steady_clock::now();
    const auto limite = inicio + prazo;
    for (;;) {
        {
            std::unique_lock trava(andamento->mutex);
            const auto ate = std::min(limite, std::chrono::steady_clock::now() + atenderACada);
            if (andamento->terminou.wait_until(trava, ate, [&] { return andamento->feito; })) {
                if (andamento->erro) std::rethrow_exception(andamento->erro);
                return true;
            }
            // A thread that has not even begun after kComecoDaLinha is held by the process (under
            // Wine a new thread can wait long for the loader), not by the server: the call is
            // made here, as without a deadline, and the thread will find nothing left to do.
            if (!andamento->comecou && std::chrono::steady_clock::now() - inicio >= kComecoDaLinha) {
                andamento->dispensada = true;
                trava.unlock();
                (*compartilhado)();
                return true;
            }
        }
        if (std::chrono::steady_clock::now() >= limite) return false;
        if (enquantoEspera) enquantoEspera();
    }
}

}  // namespace plataforma
