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
    bool feito = false;
    std::exception_ptr erro;
};

}  // namespace

bool ExecutarComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                      std::chrono::milliseconds atenderACada, const std::function<void()>& enquantoEspera) {
    auto andamento = std::make_shared<Andamento>();
    std::thread([andamento, trabalho = std::move(trabalho)] {
        std::exception_ptr erro;
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        const std::lock_guard trava(andamento->mutex);
        andamento->feito = true;
        andamento->erro = erro;
        andamento->terminou.notify_all();
    }).detach();

    const auto limite = std::chrono::steady_clock::now() + prazo;
    for (;;) {
        {
            std::unique_lock trava(andamento->mutex);
            const auto ate = std::min(limite, std::chrono::steady_clock::now() + atenderACada);
            if (andamento->terminou.wait_until(trava, ate, [&] { return andamento->feito; })) {
                if (andamento->erro) std::rethrow_exception(andamento->erro);
                return true;
            }
        }
        if (std::chrono::steady_clock::now() >= limite) return false;
        if (enquantoEspera) enquantoEspera();
    }
}

}  // namespace plataforma
