// The guard at the program's entry: the program's own exit code passes through; an error that
// escapes is reported once, in Portuguese, and ends with the defined code.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GuardaDeEntrada.h"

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
        {"normal end", [] { return 0; }, false, 0, std::nullopt},
        {"the program's own code", [] { return 7; }, false, 7, std::nullopt},
        {"an error with its text", [] () -> int { throw std::runtime_error("Não foi possível ler X"); },
         false, kSaidaErroInesperado, L"Não foi possível ler X"},
        {"something that is no std::exception", [] () -> int { throw 42; }, false,
         kSaidaErroInesperado, L""},
        {"the message itself fails", [] () -> int { throw std::logic_error("x"); }, true,
         kSaidaErroInesperado, L"x"},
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

}  // namespace
