// The launcher, its password prompt and the configuration window on a scaled screen: each
// DPI runs in a Wine prefix of its own (its LogPixels), read from outside like the others.
// Every size is the table's at 100 %, scaled by the DPI as MulDiv rounds; nothing is cut,
// nothing overlaps. Out-of-range scales still give a usable window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <thread>

#include "apoio/LancadorNaTela.h"
#include "apoio/PrefixoEscalado.h"

namespace {

using namespace e2e;

const char kSenha[] = "Quartzo-2026";
// The screen of the run's Xvfb.
constexpr int kLarguraTela = 1280, kAlturaTela = 1024;

// A length of the tables at dpi, rounded as MulDiv does.
int E(int valor, int dpi) { return (valor * dpi + 48) / 96; }

std::string Descrever(const Janela& j) {
    return j.classe + " '" + j.texto + "' (" + std::to_string(j.esquerda) + ", " +
           std::to_string(j.topo) + ")-(" + std::to_string(j.direita) + ", " +
           std::to_string(j.base) + ")";
}

bool Dentro(const Janela& a, const Janela& b) {
    return a.esquerda >= b.esquerda && a.topo >= b.topo && a.direita <= b.direita &&
           a.base <= b.base;
}

bool Sobrepoem(const Janela& a, const Janela& b) {
    return a.esquerda < b.direita && b.esquerda < a.direita && a.topo < b.base && b.topo < a.base;
}

// No two visible controls of the same parent over each other, and, with dentroDoPai, every
// visible control inside its parent. `janelas` is a window followed by its descendants.
void ConfereArranjo(const std::vector<Janela>& janelas, bool dentroDoPai) {
    std::map<std::string, Janela> porHwnd;
    for (const Janela& j : janelas) porHwnd[j.hwnd] = j;
    for (std::size_t i = 0; i < janelas.size(); ++i) {
        const Janela& a = janelas[i];
        if (a.pai == "0" || !a.visivel || !porHwnd.contains(a.pai)) continue;
        if (dentroDoPai) {
            EXPECT_TRUE(Dentro(a, porHwnd[a.pai])) << Descrever(a) << " leaves " << Descrever(porHwnd[a.pai]);
        }
        EXPECT_GT(a.Largura(), 0) << a.texto;
        EXPECT_GT(a.Altura(), 0) << a.texto;
        for (std::size_t k = i + 1; k < janelas.size(); ++k) {
            const Janela& b = janelas[k];
            if (b.pai == a.pai && b.visivel) {
                EXPECT_FALSE(Sobrepoem(a, b)) << Descrever(a) << " over " << Descrever(b);
            }
        }
    }
}

class TelaEscalada : public LancadorNaTela {
protected:
    // config.txt with the first `quantos` modules, each present on the server.
    void Configurar(int quantos) {
        std::vector<std::string> entradas;
        for (int i = 0; i < quantos; ++i) {
            entradas.insert(entradas.end(), {kModulos[i], ""});
            inst.CriarModulo(inst.Servidor(), kModulos[i], kOntem);
        }
        inst.EscreverConfigPadrao(entradas);
    }
    std::optional<Janela> DoLancador(const std::string& classe, const std::string& texto = {}) {
        for (const Janela& j : Controles())
            if (j.pai != "0" && j.visivel && j.classe == classe && (texto.empty() || j.texto == texto))
                return j;
        return std::nullopt;
    }
};

class EscalaComum : public TelaEscalada, public ::testing::WithParamInterface<int> {
protected:
    PrefixoEscalado prefixo{GetParam()};
};

TEST_P(EscalaComum, OLancadorTemOsTamanhosDaTabelaNaEscala) {
    const int dpi = GetParam();
    struct Caso {
        int quantos, largura, inferior;
    };
    const Caso casos[] = {{.quantos = 1, .largura = 130, .inferior = 104},
                          {.quantos = 4, .largura = 468, .inferior = 440},
                          {.quantos = 7, .largura = 805, .inferior = 776}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quantos);
        Configurar(c.quantos);
        const Janela janela = Abrir();
        if (dpi >= 144) Captura("escala_" + std::to_string(dpi) + "_lancador_" + std::to_string(c.quantos));

        const auto painel = DoLancador("ZarparPainel");
        ASSERT_TRUE(painel);
        // The panel sits at the client area's origin: the frame's thickness is known from it.
        const int borda = painel->esquerda - janela.esquerda;
        const bool cabe = E(c.largura, dpi) <= kLarguraTela;
        if (cabe) {
            EXPECT_EQ(janela.Largura() - 2 * borda, E(c.largura - 6, dpi))
                << "the client area of 100 %, scaled";
            EXPECT_NEAR(janela.esquerda + janela.Largura() / 2, kLarguraTela / 2, 3) << "centred";
        } else {
            EXPECT_EQ(janela.esquerda, 0) << "wider than the screen: kept on it from the left";
        }
        EXPECT_EQ(janela.topo, E(200, dpi));

        for (int i = 0; i < c.quantos; ++i) {
            const auto botao = DoLancador("Button", kLegendas[i]);
            ASSERT_TRUE(botao) << kLegendas[i];
            EXPECT_EQ(botao->esquerda - painel->esquerda, E(9 + 112 * i, dpi));
            EXPECT_EQ(botao->topo - painel->topo, E(12, dpi));
            EXPECT_EQ(botao->Largura(), E(105, dpi));
            EXPECT_EQ(botao->Altura(), E(73, dpi));
        }
        const auto sair = DoLancador("Button", "Sair");
        ASSERT_TRUE(sair);
        EXPECT_EQ(sair->Largura(), E(c.inferior, dpi));
        EXPECT_EQ(sair->Altura(), E(29, dpi));
        EXPECT_EQ(sair->topo - painel->topo, E(112, dpi));
        // Nothing cut: the exit button keeps the table's margin below it, inside the frame.
        EXPECT_GE(janela.base - borda - sair->base, E(14, dpi) - 1);
        if (cabe) {
            EXPECT_LE(sair->direita, janela.direita - borda);
        }
        // The F-key labels fit their captions (auto-sized to the scaled font) and sit
        // between the buttons and the exit button.
        for (int n = 1; n <= 7; ++n) {
            const auto rotulo = DoLancador("Static", "F" + std::to_string(n));
            ASSERT_TRUE(rotulo);
            EXPECT_GE(rotulo->Altura(), E(13, dpi)) << "a line of the 13-unit font";
            EXPECT_GE(rotulo->topo - painel->topo, E(85, dpi));
            EXPECT_LE(rotulo->base, sair->topo);
        }
        // The F-key labels of unused buttons lie past the window's edge, clipped, as at 100 %.
        ConfereArranjo(Controles(), false);
        zarpar->Matar();
    }
}

TEST_P(EscalaComum, OPromptDeSenhaEAJanelaDeConfiguracaoEscalam) {
    const int dpi = GetParam();
    ASSERT_EQ(inst.DefinirSenha(kSenha).codigo, 0);
    inst.EscreverConfigPadrao();
    Abrir();
    const auto painel = DoLancador("ZarparPainel");
    ASSERT_TRUE(painel);
    Clicar(painel->esquerda + E(4, dpi), painel->topo + E(4, dpi), 2);
    std::optional<Janela> configurar;
    for (int i = 0; i < 30 && !configurar; ++i) {
        std::this_thread::sleep_for(milliseconds(100));
        configurar = DoLancador("Button", "Configurar");
    }
    ASSERT_TRUE(configurar);
    EXPECT_EQ(configurar->Largura(), E(776, dpi)) << "as wide as the exit button, under it";
    ClicarNo(*configurar);

    const FiltroJanelas filtroPrompt = FiltroVisivel("Confirme sua Senha", "DialogoDeSenha", true);
    const auto prompt = EsperarJanela(filtroPrompt);
    ASSERT_TRUE(prompt);
    std::this_thread::sleep_for(milliseconds(300));
    if (dpi >= 144) Captura("escala_" + std::to_string(dpi) + "_prompt");
    const auto controlesPrompt = ListarJanelas(filtroPrompt);
    ConfereArranjo(controlesPrompt, true);
    for (const Janela& j : controlesPrompt) {
        // A line of the dialog's 11-unit font, measured at this scale, fits every control.
        if (j.pai != "0") {
            EXPECT_GE(j.Altura(), E(11, dpi)) << j.texto;
        }
    }
    const auto promptX = JanelaX(*prompt);
    ASSERT_TRUE(promptX);
    Digitar(*promptX, kSenha);
    Tecla(*promptX, "Return");

    const FiltroJanelas filtroConfig = FiltroVisivel("Configuração", "JanelaDeConfiguracao", true);
    const auto janela = EsperarJanela(filtroConfig);
    ASSERT_TRUE(janela) << "the right password opens the configuration window";
    std::this_thread::sleep_for(milliseconds(500));
    if (dpi >= 144) Captura("escala_" + std::to_string(dpi) + "_configuracao");
    EXPECT_EQ(janela->Largura(), E(445, dpi)) << "no frame: the table's size, scaled";
    EXPECT_EQ(janela->Altura(), E(369, dpi));
    EXPECT_GE(janela->esquerda, 0);
    EXPECT_GE(janela->topo, 0);
    ConfereArranjo(ListarJanelas(filtroConfig), true);
}

INSTANTIATE_TEST_SUITE_P(Dpi, EscalaComum, ::testing::Values(96, 120, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

// Scales no screen should have: smaller than 100 %, or a window far larger than the screen.
class EscalaExtrema : public TelaEscalada, public ::testing::WithParamInterface<int> {
protected:
    PrefixoEscalado prefixo{GetParam()};
};

TEST_P(EscalaExtrema, AJanelaFicaNaTelaEOBotaoDeSairAlcancavel) {
    Configurar(7);
    const Janela janela = Abrir();
    Captura("escala_" + std::to_string(GetParam()) + "_lancador_7");
    EXPECT_GE(janela.esquerda, 0);
    EXPECT_GE(janela.topo, 0);
    const auto sair = DoLancador("Button", "Sair");
    ASSERT_TRUE(sair);
    ConfereArranjo(Controles(), false);
    // Its top-left corner on the screen: a click there reaches it.
    ASSERT_LT(sair->esquerda + 5, kLarguraTela);
    ASSERT_LT(sair->topo + 5, kAlturaTela);
    Clicar(sair->esquerda + 5, sair->topo + 5);
    EXPECT_EQ(zarpar->Esperar(milliseconds(15000)), std::optional<int>(0)) << inst.Saida();
}

INSTANTIATE_TEST_SUITE_P(Dpi, EscalaExtrema, ::testing::Values(72, 480),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
