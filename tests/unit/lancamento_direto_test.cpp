// The screen of a direct launch: no window layer unless something is to be shown, a progress
// window only for a copy that lasts, and messages on their own.
#include <gtest/gtest.h>

#include "LancamentoDireto.h"
#include "platform/headless/JanelasMemoria.h"

namespace {

using namespace std::chrono_literals;
using plataforma::AplicacaoMemoria;
using Instante = std::chrono::steady_clock::time_point;

struct Direto {
    Direto()
        : avisos(
              [this] {
                  ++aplicacoes;
                  return std::make_unique<AplicacaoMemoria>();
              },
              [this] { return agora; }) {}
    AplicacaoMemoria* Tela() { return dynamic_cast<AplicacaoMemoria*>(avisos.Aplicacao()); }
    plataforma::FormularioMemoria& Janela() { return Tela()->FormularioDaClasse(L"TFprogresso"); }

    Instante agora{};
    int aplicacoes = 0;
    AvisosDiretos avisos;
};

TEST(LancamentoDireto, CopiaRapidaNaoMostraNada) {
    Direto d;
    d.avisos.Progresso(L"Olvar.exe", 0, 1000);
    d.agora += 499ms;
    d.avisos.Progresso(L"Olvar.exe", 999, 1000);
    d.agora += 100ms;  // the end comes after the half second: too late to be worth a window
    d.avisos.Progresso(L"Olvar.exe", 1000, 1000);
    EXPECT_EQ(d.aplicacoes, 0);
}

TEST(LancamentoDireto, CopiaLongaMostraNomeEBarra) {
    Direto d;
    d.avisos.Progresso(L"QuimboPonte.exe", 0, 100);
    d.agora += 600ms;
    d.avisos.Progresso(L"QuimboPonte.exe", 40, 100);
    ASSERT_EQ(d.aplicacoes, 1);
    plataforma::FormularioMemoria& janela = d.Janela();
    EXPECT_TRUE(janela.Visivel());
    EXPECT_EQ(janela.Definicao().titulo, L"Tessel");
    EXPECT_EQ(janela[L"Label1"].Texto(), L"Atualizando QuimboPonte.exe");
    EXPECT_EQ(janela[L"ProgressBar1"].Valor(), 40);
    const int pintadas = d.Tela()->processamentos;

    // The next copy of the same launch goes on in the same window, at once.
    d.avisos.Progresso(L"Quimbo.exe", 0, 2000);
    d.avisos.Progresso(L"Quimbo.exe", 1500, 2000);
    EXPECT_EQ(janela[L"Label1"].Texto(), L"Atualizando Quimbo.exe");
    EXPECT_EQ(janela[L"ProgressBar1"].Valor(), 75);
    EXPECT_GT(d.Tela()->processamentos, pintadas) << "the bar must be painted";
    EXPECT_EQ(d.aplicacoes, 1);
}

TEST(LancamentoDireto, MensagemSozinhaEUmaSoTela) {
    Direto d;
    d.avisos.Progresso(L"Olvar.exe", 0, 100);
    d.agora += 1s;
    d.avisos.Progresso(L"Olvar.exe", 50, 100);
    d.avisos.Mensagem(L"Local Invalido");
    EXPECT_EQ(d.aplicacoes, 1);
    EXPECT_THROW(d.Janela(), std::out_of_range) << "the progress window is gone";
    ASSERT_EQ(d.Tela()->mensagens.size(), 1u);
    EXPECT_EQ(d.Tela()->mensagens[0].texto, L"Local Invalido");
    EXPECT_TRUE(d.Tela()->mensagens[0].simples);
}

}  // namespace
