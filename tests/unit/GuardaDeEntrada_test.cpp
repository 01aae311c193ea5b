// The guard at the program's entry: the program's own exit code passes through; an error that
// escapes is reported once, in Portuguese, and ends with the defined code.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "entrada/GuardaDeEntrada.h"
#include "entrada/Opcoes.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

TEST(GuardaDeEntrada, CodigoDoProgramaOuUmAvisoEOCodigoDeErro) {
    struct Caso {
        const char* situacao;
        std::function<int()> programa;
        bool avisoFalha;
        int codigo;
        std::optional<std::wstring> detalhe;  // expected in the one message; none: no message
    };
    const std::vector<Caso> casos = {
        {.situacao = "normal end", .programa = [] { return 0; }, .avisoFalha = false, .codigo = 0,
         .detalhe = std::nullopt},
        {.situacao = "the program's own code", .programa = [] { return 7; }, .avisoFalha = false,
         .codigo = 7, .detalhe = std::nullopt},
        {.situacao = "an error with its text",
         .programa = [] () -> int { throw std::runtime_error("Não foi possível ler X"); },
         .avisoFalha = false, .codigo = kSaidaErroInesperado, .detalhe = L"Não foi possível ler X"},
        {.situacao = "something that is no std::exception", .programa = [] () -> int { throw 42; },
         .avisoFalha = false, .codigo = kSaidaErroInesperado, .detalhe = L""},
        {.situacao = "the message itself fails",
         .programa = [] () -> int { throw std::logic_error("x"); }, .avisoFalha = true,
         .codigo = kSaidaErroInesperado, .detalhe = L"x"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        std::vector<std::wstring> avisos;
        const int codigo =
            ExecutarComGuarda(caso.programa, kSaidaErroInesperado, [&](const std::wstring& detalhe) {
                avisos.push_back(AvisoDeErroInesperado(detalhe));
                if (caso.avisoFalha) throw std::runtime_error("no message box");
            });
        EXPECT_EQ(codigo, caso.codigo);
        ASSERT_EQ(avisos.size(), caso.detalhe ? 1u : 0u);
        if (!caso.detalhe) continue;
        EXPECT_EQ(avisos[0].rfind(L"O Zarpar foi encerrado por um erro inesperado.", 0), 0u)
            << testing::PrintToString(avisos[0]);
        EXPECT_TRUE(avisos[0].ends_with(*caso.detalhe)) << testing::PrintToString(avisos[0]);
    }
}

// Each mode as its first argument asks for it: the night refresh may run with nobody at the
// screen, so what escapes it is one line on standard error and no window; every other mode
// shows the message box. Both end with the same code.
TEST(GuardaDeEntrada, ModoSemJanelaEscreveUmaLinhaOsOutrosMostramACaixa) {
    const struct {
        const wchar_t* argumento;
        bool semJanela;
    } modos[] = {
        {L"/atualizar", true},
        {L"", false},                     // the launcher window
        {L"/Atualizar", false},           // another spelling is handed to the modules
        {L"C:\\Tessel\\Olvar.exe", false},  // direct launch: it may show messages and progress
    };
    const struct {
        const char* situacao;
        std::function<int()> programa;
        int codigo;
        const wchar_t* linha;  // on standard error in the mode without a window; none: silent
    } casos[] = {
        {.situacao = "the mode's own code", .programa = [] { return 3; }, .codigo = 3,
         .linha = nullptr},
        {.situacao = "an error of two lines",
         .programa =
             []() -> int { throw std::runtime_error("Falha ao ler\r\nC:\\Tessel\\config.txt"); },
         .codigo = kSaidaErroInesperado,
         .linha = L"O Zarpar foi encerrado por um erro inesperado: Falha ao ler  "
                  L"C:\\Tessel\\config.txt\r\n"},
        {.situacao = "something that is no std::exception", .programa = []() -> int { throw 42; },
         .codigo = kSaidaErroInesperado,
         .linha = L"O Zarpar foi encerrado por um erro inesperado.\r\n"},
    };
    for (const auto& modo : modos) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(modo.argumento)) + ", " + caso.situacao);
            ASSERT_EQ(ModoSemJanela(modo.argumento), modo.semJanela);
            plataforma::SistemaMemoria sistema;
            std::vector<std::wstring> caixas;
            EXPECT_EQ(ExecutarZarparComGuarda(ModoSemJanela(modo.argumento), caso.programa, sistema,
                                              [&](const std::wstring& aviso) { caixas.push_back(aviso); }),
                      caso.codigo);
            if (!caso.linha) {
                EXPECT_TRUE(caixas.empty());
                EXPECT_EQ(sistema.erroPadrao, L"");
            } else if (modo.semJanela) {
                EXPECT_TRUE(caixas.empty()) << "a box nobody can close";
                EXPECT_EQ(sistema.erroPadrao, caso.linha);
            } else {
                ASSERT_EQ(caixas.size(), 1u);
                EXPECT_EQ(caixas[0].rfind(L"O Zarpar foi encerrado por um erro inesperado.", 0), 0u);
                EXPECT_EQ(sistema.erroPadrao, L"");
            }
        }
    }
}

}  // namespace
