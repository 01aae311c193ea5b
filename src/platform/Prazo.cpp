#include "platform/Prazo.h"

#include <algorithm>
#include <exception>
#include <mutex>

namespace plataforma {

// Shared by its caller and the thread that runs it, so that whichever is left last frees it.
struct LinhasComPrazo::Chamada {
    std::function<void()> trabalho;  // empty: nothing to do
    bool feita = false;
    std::exception_ptr erro;
};

namespace {

using Relogio = std::chrono::steady_clock;

// How long Preparar waits for the first thread to begin.
constexpr std::chrono::seconds kPreparo{5};

// Waits on condicao, under exclusao, until pronto or until ate passes; true when pronto.
template <class Pronto>
bool EsperarAte(Condicao& condicao, ExclusaoMutua& exclusao, Relogio::time_point ate, Pronto pronto) {
    while (!pronto()) {
        const auto agora = Relogio::now();
        if (agora >= ate) return false;
        condicao.Esperar(exclusao, std::chrono::ceil<std::chrono::milliseconds>(ate - agora));
    }
    return true;
}

}  // namespace

LinhasComPrazo::LinhasComPrazo(IniciarLinha iniciar)
    : iniciar_(iniciar ? std::move(iniciar) : IniciarLinha(IniciarLinhaSolta)) {}

void LinhasComPrazo::Iniciar() {
    // The program's only place that makes a thread.
    iniciar_([this] { Servir(); });
    ++livres_;
}

void LinhasComPrazo::Servir() {
    const std::lock_guard guarda(exclusao_);
    for (;;) {
        while (fila_.empty()) haChamada_.Esperar(exclusao_);
        const std::shared_ptr<Chamada> chamada = std::move(fila_.front());
        fila_.pop_front();
        --livres_;
        {
            const ExclusaoSolta solta(exclusao_);
            try {
                if (chamada->trabalho) chamada->trabalho();
            } catch (...) {
                chamada->erro = std::current_exception();  // read by the caller after feita, under exclusao_
            }
        }
        chamada->feita = true;
        terminou_.AcordarTodos();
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

bool LinhasComPrazo::Desistir(const std::shared_ptr<Chamada>& chamada, const Espera& espera) {
    // Not taken yet: it never runs.
    if (const auto onde = std::ranges::find(fila_, chamada); onde != fila_.end()) {
        fila_.erase(onde);
        return true;
    }
    if (!espera.desistir) return true;
    bool desistiu = false;
    {
        const ExclusaoSolta solta(exclusao_);
        desistiu = espera.desistir();
    }
    const auto feita = [&] { return chamada->feita; };
    if (desistiu) (void)EsperarAte(terminou_, exclusao_, Relogio::now() + espera.atenderACada, feita);
    return desistiu;
}

bool LinhasComPrazo::Executar(std::function<void()> trabalho, const Espera& espera) {
    auto limite = Relogio::now() + espera.prazo;
    auto chamada = std::make_shared<Chamada>();
    chamada->trabalho = std::move(trabalho);
    const auto feita = [&] { return chamada->feita; };
    const std::lock_guard guarda(exclusao_);
    if (livres_ <= fila_.size()) Iniciar();  // every thread is busy, or there is none yet
    fila_.push_back(chamada);
    haChamada_.AcordarUm();
    for (;;) {
        if (EsperarAte(terminou_, exclusao_, std::min(limite, Relogio::now() + espera.atenderACada), feita)) {
            if (chamada->erro) std::rethrow_exception(chamada->erro);
            return true;
        }
        try {
            const ExclusaoSolta solta(exclusao_);
            if (espera.andou && espera.andou()) limite = Relogio::now() + espera.prazo;
            if (espera.enquantoEspera) espera.enquantoEspera();
        } catch (...) {
            (void)Desistir(chamada, espera);
            throw;
        }
        if (Relogio::now() >= limite && !chamada->feita && Desistir(chamada, espera)) return false;
    }
}

LinhasComPrazo& LinhasDoProcesso() {
    static auto& linhas = *new LinhasComPrazo;
    return linhas;
}

}  // namespace plataforma
