#include "platform/Prazo.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace plataforma {

// Shared by its caller and the thread that runs it, so that whichever is left last frees it.
struct LinhasComPrazo::Chamada {
    std::function<void()> trabalho;  // empty: nothing to do
    bool feita = false;
    std::exception_ptr erro;
};

namespace {

// How long Preparar waits for the first thread to begin.
constexpr std::chrono::seconds kPreparo{5};

}  // namespace

LinhasComPrazo::LinhasComPrazo(IniciarLinha iniciar) : iniciar_(std::move(iniciar)) {}

void LinhasComPrazo::Iniciar() {
    const auto servir = [this] { Servir(); };
    // The program's only place that makes a thread.
    if (iniciar_) iniciar_(servir);
    else std::thread(servir).detach();
    ++livres_;
}

void LinhasComPrazo::Servir() {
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

void LinhasComPrazo::Preparar() {
    // A call of nothing, answered once the thread has begun.
    (void)Executar({}, {.prazo = kPreparo, .atenderACada = kPreparo});
}

bool LinhasComPrazo::Desistir(const std::shared_ptr<Chamada>& chamada, const Espera& espera,
                              std::unique_lock<std::mutex>& trava) {
    // Not taken yet: it never runs.
    if (const auto onde = std::ranges::find(fila_, chamada); onde != fila_.end()) {
        fila_.erase(onde);
        return true;
    }
    if (!espera.desistir) return true;
    trava.unlock();
    const bool desistiu = espera.desistir();
    trava.lock();
    if (desistiu)
        terminou_.wait_for(trava, espera.atenderACada, [&] { return chamada->feita; });
    return desistiu;
}

bool LinhasComPrazo::Executar(std::function<void()> trabalho, const Espera& espera) {
    using Relogio = std::chrono::steady_clock;
    auto limite = Relogio::now() + espera.prazo;
    auto chamada = std::make_shared<Chamada>();
    chamada->trabalho = std::move(trabalho);
    std::unique_lock trava(mutex_);
    if (livres_ <= fila_.size()) Iniciar();  // every thread is busy, or there is none yet
    fila_.push_back(chamada);
    haChamada_.notify_one();
    for (;;) {
        const auto ate = std::min(limite, Relogio::now() + espera.atenderACada);
        if (terminou_.wait_until(trava, ate, [&] { return chamada->feita; })) {
            if (chamada->erro) std::rethrow_exception(chamada->erro);
            return true;
        }
        trava.unlock();
        try {
            if (espera.andou && espera.andou()) limite = Relogio::now() + espera.prazo;
            if (espera.enquantoEspera) espera.enquantoEspera();
        } catch (...) {
            trava.lock();
            (void)Desistir(chamada, espera, trava);
            throw;
        }
        trava.lock();
        if (Relogio::now() >= limite && !chamada->feita && Desistir(chamada, espera, trava)) return false;
    }
}

LinhasComPrazo& LinhasDoProcesso() {
    static auto& linhas = *new LinhasComPrazo;
    return linhas;
}

}  // namespace plataforma
