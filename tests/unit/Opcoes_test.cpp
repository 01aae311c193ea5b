// The program for a command line: the switches' table, and the mode each first argument
// picks (a switch, a direct launch, the window with the modules' parameter string).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "InstalacaoEmMemoria.h"
#include "atualizacao/CodigosDeSaida.h"
#include "entrada/Opcoes.h"
#include "platform/headless/JanelasMemoria.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using namespace instalacao_em_memoria;
using plataforma::AplicacaoMemoria;
using plataforma::FormularioMemoria;

// The program for a command line whose first argument is `argumento`, quoted; the guard's
// message box must never be needed.
int Lancar(const std::wstring& argumento, const FabricaAplicacao& fabrica, SistemaMemoria& sistema) {
    return ExecutarZarpar(L"Zarpar.exe \"" + argumento + L"\"", fabrica, sistema, [](const std::wstring& aviso) {
        ADD_FAILURE() << "guard's box: " << testing::PrintToString(aviso);
    });
}

// A switch nobody can find is one nobody uses: "/?" names every row of the table.
TEST(Opcoes, AjudaNomeiaCadaOpcao) {
    SistemaMemoria sistema;
    const FabricaAplicacao semJanelas = []() -> std::unique_ptr<plataforma::Aplicacao> {
        ADD_FAILURE() << "the help shows no window";
        return nullptr;
    };
    EXPECT_EQ(ExecutarZarpar(L"Zarpar.exe /?", semJanelas, sistema, [](const std::wstring&) {}), kSaidaTudoEmDia);
    ASSERT_GE(TabelaDeOpcoes().size(), 3u);
    for (const Opcao& opcao : TabelaDeOpcoes()) {
        const std::wstring linha = L"\r\nZarpar.exe " + std::wstring(opcao.palavra) + L" ";
        EXPECT_NE((L"\r\n" + sistema.saidaPadrao).find(linha), std::wstring::npos)
            << testing::PrintToString(std::wstring(opcao.palavra));
    }
}

// The whole program for a command line: only the night run keeps the system's own prompts
// away, and it never builds a window layer.
TEST(Opcoes, SoOModoSemJanelaCalaOsAvisosDoSistema) {
    const struct {
        const wchar_t* linha;
        bool semJanela;
        int saida;
    } casos[] = {
        {.linha = L"\"C:\\Tessel\\Zarpar.exe\" /atualizar", .semJanela = true,
         .saida = kSaidaSemConfig},
        {.linha = L"Zarpar.exe /Atualizar", .semJanela = false, .saida = 0},
        {.linha = L"Zarpar.exe", .semJanela = false, .saida = 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.linha)));
        SistemaMemoria sistema;  // no config.txt
        int aplicacoes = 0;
        const FabricaAplicacao fabrica = [&] {
            ++aplicacoes;
            return std::make_unique<AplicacaoMemoria>();
        };

        EXPECT_EQ(ExecutarZarpar(c.linha, fabrica, sistema, [](const std::wstring&) {}), c.saida);

        EXPECT_EQ(sistema.avisosDoSistemaCalados, c.semJanela);
        EXPECT_EQ(aplicacoes, c.semJanela ? 0 : 1);
    }
}

// What the server's reads run on is made ready once per run, before the first read; the
// launcher window's only once it is on the screen, so its first paint does not wait for it.
TEST(Opcoes, CadaModoPreparaAsLeiturasUmaVez) {
    for (const std::wstring argumento : {L"/atualizar", L"/estado", L"D:\\Olvar.exe", L""}) {
        SCOPED_TRACE(testing::PrintToString(argumento));
        SistemaMemoria sistema;
        Ambos(kAntes, kAntes)(sistema);
        sistema.Criar(L"D:\\Olvar.exe");
        std::optional<int> aoCriarAJanela, comAJanela;
        const FabricaAplicacao fabrica = [&] {
            aoCriarAJanela = sistema.leiturasPreparadas;
            auto aplicacao = std::make_unique<AplicacaoMemoria>();
            aplicacao->aoExecutar = [&] { comAJanela = sistema.leiturasPreparadas; };
            return aplicacao;
        };

        ExecutarZarpar(L"Zarpar.exe " + argumento, fabrica, sistema, [](const std::wstring&) {});

        EXPECT_EQ(sistema.leiturasPreparadas, 1);
        if (argumento.empty()) {
            EXPECT_EQ(aoCriarAJanela, std::optional(0)) << "not before the window";
            EXPECT_EQ(comAJanela, std::optional(1)) << "before the user can press a key";
        }
    }
}

TEST(Opcoes, ArquivoExistenteLancaDiretoSemJanela) {
    for (const std::wstring argumento : {L"D:\\Copias\\Olvar.exe", L"Olvar.exe"}) {
        SCOPED_TRACE(testing::PrintToString(argumento));
        SistemaMemoria sistema;
        Ambos(kAntes, kDepois, L"Olvar.exe", true)(sistema);  // REST router on
        sistema.Criar(argumento, "outra copia");
        int aplicacoes = 0;
        const FabricaAplicacao fabrica = [&] {
            ++aplicacoes;
            return std::make_unique<AplicacaoMemoria>();
        };

        EXPECT_EQ(Lancar(argumento, fabrica, sistema), 0);

        // The switches were read before the start: the companion starts too.
        EXPECT_EQ(sistema.iniciados, (std::vector<std::wstring>{kInicioOlvar, kInicioPonte}));
        EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 2");
        EXPECT_EQ(sistema.Achar(argumento)->conteudo, "outra copia");
        EXPECT_EQ(aplicacoes, 0) << "nothing to show, so no window layer at all";
    }
}

TEST(Opcoes, LancamentoDiretoLeAsChavesComoAJanelaEFalaSoQuandoPreciso) {
    SistemaMemoria sistema;
    Ambos(kAntes, kAntes)(sistema);
    sistema.Criar(L"D:\\Olvar.exe");
    int aplicacoes = 0;
    const FabricaAplicacao fabrica = [&] {
        ++aplicacoes;
        return std::make_unique<AplicacaoMemoria>();
    };

    // "true" in lower case is off for the launcher, as for its window: no companion.
    sistema.Achar(kConfig)->conteudo = "C:\\Local\\\r\n\\\\srv\\mod\\\r\nFALSE\r\ntrue\r\n";
    EXPECT_EQ(Lancar(L"D:\\Olvar.exe", fabrica, sistema), 0);
    EXPECT_EQ(sistema.iniciados, std::vector<std::wstring>{kInicioOlvar});
    EXPECT_EQ(aplicacoes, 0);

    // An unreadable config.txt: said once, nothing started.
    sistema.iniciados.clear();
    sistema.Achar(kConfig)->falhaAoLerApos = 0;
    EXPECT_EQ(Lancar(L"D:\\Olvar.exe", fabrica, sistema), 0);
    EXPECT_TRUE(sistema.iniciados.empty());
    EXPECT_EQ(aplicacoes, 1) << "the window layer comes up for the message only";
}

TEST(Opcoes, OutroArgumentoViraParametro) {
    const std::vector<std::pair<std::wstring, std::wstring>> casos = {
        {L"", L""},
        {L"-empresa", L" -empresa"},
        {L"duas palavras", L" duas palavras"},  // not quoted again
        {L"C:\\naoexiste.exe", L" C:\\naoexiste.exe"},
    };
    for (const auto& [argumento, parametros] : casos) {
        SCOPED_TRACE(testing::PrintToString(argumento));
        SistemaMemoria sistema;
        Ambos(kAntes, kAntes)(sistema);
        sistema.Achar(kConfig)->conteudo += "Olvar.exe\r\n\r\n";
        int execucoes = 0;
        bool janelaVisivel = false;
        const FabricaAplicacao fabrica = [&] {
            auto aplicacao = std::make_unique<AplicacaoMemoria>();
            aplicacao->aoExecutar = [&, app = aplicacao.get()] {
                ++execucoes;
                FormularioMemoria& janela = app->FormularioDaClasse(L"JanelaDoLancador");
                janelaVisivel = janela.Visivel();
                EXPECT_TRUE(sistema.iniciados.empty());
                janela.PressionarTecla(plataforma::kTeclaF1);
            };
            return aplicacao;
        };

        EXPECT_EQ(Lancar(argumento, fabrica, sistema), 0);

        EXPECT_EQ(execucoes, 1);
        EXPECT_TRUE(janelaVisivel);
        EXPECT_EQ(sistema.iniciados, std::vector<std::wstring>{kInicioOlvar + parametros});
    }
}

}  // namespace
