// The threads that the server's reads and the copies are given to, with real threads and real
// time: the deadline holds however late a new thread begins, no call runs on its caller's
// thread, a call that never returns holds no later one, a call that moves keeps its deadline
// away, and one that cannot be given up any more is waited for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/Prazo.h"

namespace {

using namespace std::chrono_literals;
using plataforma::LinhasComPrazo;
using Relogio = std::chrono::steady_clock;

// Starts threads that begin only after atraso, as a new thread can under Wine while the
// loader holds it, and counts how many were started and how many have ended.
struct Partidas {
    std::atomic<int> iniciadas{0}, terminadas{0};
};
plataforma::IniciarLinha Atrasadas(std::chrono::milliseconds atraso, std::shared_ptr<Partidas> partidas) {
    return [atraso, partidas](std::function<void()> corpo) {
        ++partidas->iniciadas;
        std::thread([atraso, partidas, corpo = std::move(corpo)] {
            std::this_thread::sleep_for(atraso);
            corpo();
            ++partidas->terminadas;
        }).detach();
    };
}

// Kept for the rest of the process, as the program's own: its threads may outlive the test.
LinhasComPrazo& Novas(plataforma::IniciarLinha iniciar = {}) {
    return *new LinhasComPrazo(std::move(iniciar));
}

bool Aguardar(const std::function<bool()>& condicao, std::chrono::milliseconds limite = 3s) {
    for (const auto ate = Relogio::now() + limite; Relogio::now() < ate;) {
        if (condicao()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condicao();
}

TEST(LinhasComPrazo, DesisteDeQuemNaoVoltaEDevolveOQueVolta) {
    LinhasComPrazo& linhas = Novas();
    auto liberar = std::make_shared<std::atomic<bool>>(false);
    int esperas = 0;
    const auto inicio = Relogio::now();
    EXPECT_FALSE(linhas.Executar(
        [liberar] {
            while (!*liberar) std::this_thread::sleep_for(5ms);
        },
        {300ms, 50ms, [&] { ++esperas; }}));
    const auto levou = Relogio::now() - inicio;
    *liberar = true;
    EXPECT_GE(levou, 300ms);
    EXPECT_LT(levou, 2s);
    EXPECT_GE(esperas, 3);

    std::thread::id onde;
    EXPECT_TRUE(linhas.Executar([&] { onde = std::this_thread::get_id(); }, {5s, 50ms}));
    EXPECT_NE(onde, std::thread::id{});
    EXPECT_NE(onde, std::this_thread::get_id()) << "never on the caller's thread";
    EXPECT_THROW(linhas.Executar([] { throw std::runtime_error("falhou"); }, {5s, 50ms}), std::runtime_error);
}

TEST(LinhasComPrazo, PrazoValeMesmoComALinhaAtrasada) {
    // A thread that begins 1.2 s late and a read that then stalls for 8 s, under a 3 s
    // deadline: unanswered at 3 s, the window let run all along.
    LinhasComPrazo& linhas = Novas(Atrasadas(1200ms, std::make_shared<Partidas>()));
    int esperas = 0;
    const auto inicio = Relogio::now();
    EXPECT_FALSE(linhas.Executar([] { std::this_thread::sleep_for(8s); }, {3s, 100ms, [&] { ++esperas; }}));
    const auto levou = Relogio::now() - inicio;
    EXPECT_GE(levou, 3s);
    EXPECT_LT(levou, 4s);
    EXPECT_GE(esperas, 25);

    // Given up before its late thread began: it never runs.
    auto correu = std::make_shared<std::atomic<bool>>(false);
    LinhasComPrazo& tarde = Novas(Atrasadas(1200ms, std::make_shared<Partidas>()));
    EXPECT_FALSE(tarde.Executar([correu] { *correu = true; }, {300ms, 50ms}));
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(*correu);
}

TEST(LinhasComPrazo, UmaLinhaPreparadaServeTodasAsLeituras) {
    // Begun early, the late thread costs the reads nothing and is the only one.
    auto partidas = std::make_shared<Partidas>();
    LinhasComPrazo& linhas = Novas(Atrasadas(1200ms, partidas));
    linhas.Preparar();
    for (int i = 0; i < 5; ++i) {
        const auto inicio = Relogio::now();
        EXPECT_TRUE(linhas.Executar([] {}, {500ms, 50ms})) << i;
        EXPECT_LT(Relogio::now() - inicio, 500ms) << i;
    }
    EXPECT_EQ(partidas->iniciadas, 1);
}

TEST(LinhasComPrazo, LeituraAbandonadaNaoSeguraAsSeguintes) {
    auto partidas = std::make_shared<Partidas>();
    LinhasComPrazo& linhas = Novas(Atrasadas(0ms, partidas));
    auto liberar = std::make_shared<std::atomic<bool>>(false);
    EXPECT_FALSE(linhas.Executar(
        [liberar] {
            while (!*liberar) std::this_thread::sleep_for(5ms);
        },
        {200ms, 50ms}));
    // The server is back: the next read answers on a thread of its own.
    EXPECT_TRUE(linhas.Executar([] {}, {2s, 50ms}));
    EXPECT_TRUE(linhas.Executar([] {}, {2s, 50ms}));
    EXPECT_EQ(partidas->iniciadas, 2);

    // The stuck read comes back: its thread ends, and the one left serves what follows.
    *liberar = true;
    EXPECT_TRUE(Aguardar([&] { return partidas->terminadas == 1; }));
    EXPECT_TRUE(linhas.Executar([] {}, {2s, 50ms}));
    EXPECT_EQ(partidas->iniciadas, 2);
    EXPECT_EQ(partidas->terminadas, 1);
}

TEST(LinhasComPrazo, AndamentoAdiaOPrazoEQuemParaEDesistido) {
    LinhasComPrazo& linhas = Novas();
    // Moves every 40 ms for 800 ms, under a deadline of 400 ms from its last move: in time.
    auto passos = std::make_shared<std::atomic<int>>(0);
    int visto = 0;
    const auto andou = [&] {
        const int agora = *passos;
        if (agora == visto) return false;
        visto = agora;
        return true;
    };
    EXPECT_TRUE(linhas.Executar(
        [passos] {
            for (int i = 0; i < 20; ++i) {
                std::this_thread::sleep_for(40ms);
                ++*passos;
            }
        },
        {.prazo = 400ms, .atenderACada = 20ms, .andou = andou}));
    EXPECT_EQ(*passos, 20);

    // Three moves, then stuck until desistir lets it go: given up 400 ms after its last move,
    // and it has ended (cleaned up) by the time the caller goes on.
    passos = std::make_shared<std::atomic<int>>(0);
    visto = 0;
    auto liberar = std::make_shared<std::atomic<bool>>(false), saiu = std::make_shared<std::atomic<bool>>(false);
    int desistencias = 0;
    const auto inicio = Relogio::now();
    EXPECT_FALSE(linhas.Executar(
        [passos, liberar, saiu] {
            for (int i = 0; i < 3; ++i) {
                std::this_thread::sleep_for(40ms);
                ++*passos;
            }
            while (!*liberar) std::this_thread::sleep_for(5ms);
            *saiu = true;
        },
        {.prazo = 400ms, .atenderACada = 50ms, .andou = andou, .desistir = [&] {
             ++desistencias;
             *liberar = true;
             return true;
         }}));
    EXPECT_GE(Relogio::now() - inicio, 520ms);
    EXPECT_EQ(desistencias, 1);
    EXPECT_TRUE(*saiu);
}

TEST(LinhasComPrazo, ChamadaQueNaoPodeMaisSerDesistidaEEsperada) {
    // Past the point of no return (a copy being put in place): desistir refuses, the call is
    // waited for to its end and its window kept answering.
    LinhasComPrazo& linhas = Novas();
    int esperas = 0, recusas = 0;
    EXPECT_TRUE(linhas.Executar([] { std::this_thread::sleep_for(500ms); },
                                {.prazo = 100ms, .atenderACada = 25ms, .enquantoEspera = [&] { ++esperas; },
                                 .desistir = [&] {
                                     ++recusas;
                                     return false;
                                 }}));
    EXPECT_GE(recusas, 2);
    EXPECT_GE(esperas, 12);
}

TEST(LinhasComPrazo, OQueOChamadorLancaDesisteDaChamada) {
    // The window's handler throws while the call waits for its late thread: the call never
    // runs, it is given up as at its deadline, and what was thrown reaches the caller.
    LinhasComPrazo& linhas = Novas(Atrasadas(500ms, std::make_shared<Partidas>()));
    auto correu = std::make_shared<std::atomic<bool>>(false);
    EXPECT_THROW(linhas.Executar([correu] { *correu = true; },
                                 {.prazo = 5s, .atenderACada = 20ms,
                                  .enquantoEspera = [] { throw std::runtime_error("fechou"); }}),
                 std::runtime_error);
    std::this_thread::sleep_for(800ms);
    EXPECT_FALSE(*correu);
}

}  // namespace
