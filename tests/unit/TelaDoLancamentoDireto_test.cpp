// The screen of a direct launch: no window layer unless something is to be shown, a progress
// window only for a copy that lasts, and messages on their own.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/headless/JanelasMemoria.h"
#include "telas/TelaDoLancamentoDireto.h"

namespace {

using namespace std::chrono_literals;
using plataforma::AplicacaoMemoria;
using Instante = std::chrono::steady_clock::time_point;

// What the progress window shows.
struct Progresso {
    // The whole caption the window shows, such as "Atualizando Quimbo.exe", not just the program's
    // name.
    std::wstring rotulo;
    int valor;
    // Memberwise equality, which also makes two std::optional<Progresso> comparable; the painting
    // check and the final comparison below both need it.
    bool operator==(const Progresso&) const = default;
};

// Drives the screen with a clock that moves only when a test adds to agora, so a delay of 600 ms
// costs no real time.
struct Direto {
    Direto()
        : avisos(
              [this] {
                  // Counts each time the screen asks for a window layer, so a test can tell that
                  // none was made at all.
                  ++aplicacoes;
                  return std::make_unique<AplicacaoMemoria>();
              },
              [this] { return agora; }) {}
    // Null as long as the screen has no window layer, since dynamic_cast of a null pointer gives
    // null.
    AplicacaoMemoria* Tela() { return dynamic_cast<AplicacaoMemoria*>(avisos.Aplicacao()); }
    // Needs a window layer: Tela() is dereferenced unchecked, so callers test it first or know
    // from their case that one exists.
    plataforma::FormularioMemoria& Janela() { return Tela()->FormularioDaClasse(L"JanelaDeProgresso"); }
    // The progress window's text and figure; none while there is no such window.
    std::optional<Progresso> Figura() {
        if (!Tela()) return std::nullopt;
        // With a layer but no progress window, the lookup ends in std::out_of_range; that is the
        // normal state after a message, so it becomes "no window" and not a test error.
        try {
            plataforma::FormularioMemoria& janela = Janela();
            return Progresso{janela[ControleDoProgresso::Programa].Texto(),
                             janela[ControleDoProgresso::Barra].Valor()};
        } catch (const std::out_of_range&) {
            return std::nullopt;
        }
    }

    // These two stand before avisos because members are initialised in order, and the callbacks
    // handed to avisos read and write them.
    Instante agora{};
    int aplicacoes = 0;
    TelaDoLancamentoDireto avisos;
};

// One report of the copy's progress, some time after the one before.
struct Passo {
    // Counted from the previous step, not from the start: 0ms, 499ms and 100ms put the reports at
    // 0, 499 and 599 ms.
    std::chrono::milliseconds depois;
    const wchar_t* programa;
    std::uint64_t copiados, total;
};

struct CasoDireto {
    const char* situacao;
    std::vector<Passo> passos;
    // The empty initialiser lets a case leave this field out.
    std::optional<std::wstring> mensagem{};  // reported after the steps
    // Expected:
    int aplicacoes;
    std::optional<Progresso> janela;  // the progress window at the end; none: no window
};

// The bar's figure is a whole percentage: 1500 of 2000 gives 75, 12 of 10 stops at 100. With 2^62
// of 2^62 + 1, multiplying by 100 first would overflow 64 bits; the share is just short of full,
// so 99 is expected.
TEST(TelaDoLancamentoDireto, ProgressoEMensagens) {
    const std::vector<CasoDireto> casos = {
        {.situacao = "a quick copy shows nothing; its end comes too late to be worth a window",
         .passos = {{0ms, L"Olvar.exe", 0, 1000}, {499ms, L"Olvar.exe", 999, 1000},
                    {100ms, L"Olvar.exe", 1000, 1000}},
         .aplicacoes = 0, .janela = std::nullopt},
        {.situacao = "a long copy shows the name and the bar",
         .passos = {{0ms, L"QuimboPonte.exe", 0, 100}, {600ms, L"QuimboPonte.exe", 40, 100}},
         .aplicacoes = 1, .janela = Progresso{L"Atualizando QuimboPonte.exe", 40}},
        {.situacao = "the next copy of the same launch goes on in the same window, at once",
         .passos = {{0ms, L"QuimboPonte.exe", 0, 100}, {600ms, L"QuimboPonte.exe", 40, 100},
                    {0ms, L"Quimbo.exe", 0, 2000}, {0ms, L"Quimbo.exe", 1500, 2000}},
         .aplicacoes = 1, .janela = Progresso{L"Atualizando Quimbo.exe", 75}},
        {.situacao = "figures too large to multiply by 100 still give their share",
         .passos = {{0ms, L"Olvar.exe", 0, (std::uint64_t{1} << 62) + 1},
                    {600ms, L"Olvar.exe", std::uint64_t{1} << 62, (std::uint64_t{1} << 62) + 1}},
         .aplicacoes = 1, .janela = Progresso{L"Atualizando Olvar.exe", 99}},
        {.situacao = "a figure past the total shows a full bar, no more",
         .passos = {{0ms, L"Olvar.exe", 0, 10}, {600ms, L"Olvar.exe", 5, 10},
                    {0ms, L"Olvar.exe", 12, 10}},
         .aplicacoes = 1, .janela = Progresso{L"Atualizando Olvar.exe", 100}},
        {.situacao = "a message closes the progress window and stands alone",
         .passos = {{0ms, L"Olvar.exe", 0, 100}, {1s, L"Olvar.exe", 50, 100}},
         .mensagem = L"Local Invalido", .aplicacoes = 1, .janela = std::nullopt},
        {.situacao = "a message with no copy before it", .passos = {},
         .mensagem = L"Local Invalido", .aplicacoes = 1, .janela = std::nullopt},
    };
    for (const CasoDireto& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Direto d;
        for (const Passo& passo : caso.passos) {
            d.agora += passo.depois;
            const std::optional<Progresso> antes = d.Figura();
            // Before the layer exists the count is taken as 0, so the report that first opens the
            // window must be painted too.
            const int pintadas = d.Tela() ? d.Tela()->processamentos : 0;
            d.avisos.Progresso(passo.programa, passo.copiados, passo.total);
            const std::optional<Progresso> depois = d.Figura();
            // Only a window that is there and shows something new has to be painted; an unchanged
            // figure may go without.
            if (depois && depois != antes) {
                EXPECT_GT(d.Tela()->processamentos, pintadas) << "a change must be painted";
            }
        }
        if (caso.mensagem) d.avisos.Mensagem(*caso.mensagem);

        EXPECT_EQ(d.aplicacoes, caso.aplicacoes);
        // After a message the layer still exists but the progress window must not, so this expects
        // no figure although aplicacoes is 1.
        EXPECT_EQ(d.Figura(), caso.janela);
        if (caso.janela) {
            EXPECT_TRUE(d.Janela().Visivel());
            EXPECT_EQ(d.Janela().Definicao().titulo, L"Tessel");
        }
        // Leaves before Tela() is dereferenced, which is null in the case of the quick copy.
        if (!caso.mensagem) continue;
        ASSERT_EQ(d.Tela()->mensagens.size(), 1u);
        EXPECT_EQ(d.Tela()->mensagens[0].texto, *caso.mensagem);
        EXPECT_TRUE(d.Tela()->mensagens[0].simples) << "a message box of its own, with no owner";
    }
}

// While another launcher's copy is waited for, the progress window, once it is up, lets its
// messages run; before that nothing is set up for it.
TEST(TelaDoLancamentoDireto, EsperandoOutroLancadorAJanelaSegueAtendendo) {
    Direto d;
    d.avisos.EnquantoEspera();
    EXPECT_EQ(d.aplicacoes, 0) << "no window layer for a wait with nothing shown";
    // The first report only starts the wait; the second, 600 ms later, is the one that brings the
    // window up.
    d.avisos.Progresso(L"Olvar.exe", 0, 100);
    d.agora += 600ms;
    d.avisos.Progresso(L"Olvar.exe", 40, 100);
    // Stops here if no window came up, because Tela() is dereferenced next.
    ASSERT_TRUE(d.Figura());
    const int antes = d.Tela()->processamentos;

    d.avisos.EnquantoEspera();

    // Exactly one round of messages for each call, neither skipped nor repeated.
    EXPECT_EQ(d.Tela()->processamentos, antes + 1);
}

}  // namespace
