#include "platform/Prazo.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace plataforma {

// Shared by its caller and the thread that runs it, so that whichever is left last frees it.
struct LinhasDeLeitura::Chamada {
    std::function<void()> trabalho;  // empty: nothing to do
    bool feita = false;
    std::exception_ptr erro;
};

namespace {

// How long Preparar waits for the first thread to begin.
constexpr std::chrono::seconds kPreparo{5};

}  // namespace

LinhasDeLeitura::LinhasDeLeitura(IniciarLinha iniciar) : iniciar_(std::move(iniciar)) {}

void LinhasDeLeitura::Iniciar() {
    const auto servir = [this] { Servir(); };
    if (iniciar_) iniciar_(servir);
    else std::thread(servir).detach();
    ++livres_;
}

void LinhasDeLeitura::Servir() {
    std::unique_lock trava(mutex_);
    for (;;) {
        haChamada_.wait(trava, [&] { return !fila_.empty(); });
        const std::shared_ptr<Chamada> chamada = std::move(fila_.front());
        fila_.pop_front();
        --livres_;
        trava.unlock();
        try {
            if (chamada->trabalho) chamada->trabalho();
        } catch (...) {
            chamada->erro = std::current_exception();  // read by the caller after feita, under mutex_
        }
        trava.lock();
        chamada->feita = true;
        terminou_.notify_all();
        // Another thread is free, the one that took over while this one was held by a call
        // given up: this one is not needed.
        if (fila_.empty() && livres_ > 0) return;
        ++livres_;
    }
}

void LinhasDeLeitura::Preparar() {
    // A call of nothing, answered once the thread has begun.
    (void)Executar({}, kPreparo, kPreparo, {});
}

bool LinhasDeLeitura::Executar(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                               std::chrono::milliseconds atenderACada,
                               const std::function<void()>& enquantoEspera) {
    const auto limite = std::chrono::steady_clock::now() + prazo;
    auto chamada = std::make_shared<Chamada>();
    chamada->trabalho = std::move(trabalho);
    std::unique_lock trava(mutex_);
    if (livres_ <= fila_.size()) Iniciar();  // every thread is busy, or there is none yet
    fila_.push_back(chamada);
    haChamada_.notify_one();
    for (;;) {
        const auto ate = std::min(limite, std::chrono::steady_clock::now() + atenderACada);
        if (terminou_.wait_until(trava, ate, [&] { return chamada->feita; })) {
            if (chamada->erro) std::rethrow_exception(chamada->erro);
            return true;
        }
        if (std::chrono::steady_clock::now() >= limite) {
            // Not taken yet: it never runs.
            if (const auto onde = std::ranges::find(fila_, chamada); onde != fila_.end()) fila_.erase(onde);
            return false;
        }
        trava.unlock();
        if (enquantoEspera) enquantoEspera();
        trava.lock();
    }
}

LinhasDeLeitura& LinhasDoProcesso() {
    static auto& linhas = *new LinhasDeLeitura;
    return linhas;
}

}  // namespace plataforma
