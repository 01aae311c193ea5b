// The configuration window's table as each backend lays it out, in the system's look and in
// the launcher's own: controls that share a container never cover one another, and each stays
// inside its container, also once a caption grown to fit its text has widened or moved it.
#include <gtest/gtest.h>

#include <memory>

#include "contrato/MotorJanelas.h"
#include "platform/headless/SistemaMemoria.h"
#include "telas/JanelaDeConfiguracao.h"

namespace contrato {
namespace {

using plataforma::Retangulo;

bool Separados(const Retangulo& a, const Retangulo& b) {
    return a.esquerda + a.largura <= b.esquerda || b.esquerda + b.largura <= a.esquerda ||
           a.topo + a.altura <= b.topo || b.topo + b.altura <= a.topo;
}

// The parameter: whether the launcher's own look is on.
class ContratoJanelaDeConfiguracao : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) motor->AplicarEstiloDoLancador();
    }

    std::unique_ptr<MotorJanelas> motor = NovoMotor();
    plataforma::SistemaMemoria sistema;  // nothing is read from it before the window is shown
};

TEST_P(ContratoJanelaDeConfiguracao, NenhumControleCobreOutroNemSaiDoSeuGrupo) {
    JanelaDeConfiguracao janela(motor->App(), sistema, nullptr);
    plataforma::Formulario& f = janela.Janela();
    const auto& controles = f.Definicao().controles;
    for (std::size_t i = 0; i < controles.size(); ++i) {
        const auto& a = controles[i];
        const Retangulo ra = f[a.id].Limites();
        SCOPED_TRACE(a.id.Valor());
        if (!a.pai.Nenhum()) {
            const Retangulo rp = f[a.pai].Limites();
            EXPECT_GE(ra.esquerda, 0);
            EXPECT_GE(ra.topo, 0);
            EXPECT_LE(ra.esquerda + ra.largura, rp.largura);
            EXPECT_LE(ra.topo + ra.altura, rp.altura);
        }
        for (std::size_t j = i + 1; j < controles.size(); ++j) {
            const auto& b = controles[j];
            if (a.pai != b.pai) continue;
            EXPECT_TRUE(Separados(ra, f[b.id].Limites())) << "and control " << b.id.Valor();
        }
    }
    // No frame: the window is its client area, 445 by 369.
    EXPECT_EQ(f.Limites().largura, 445);
    EXPECT_EQ(f.Limites().altura, 369);
}

INSTANTIATE_TEST_SUITE_P(SistemaEQuartzo, ContratoJanelaDeConfiguracao, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Quartzo" : "Sistema"; });

}  // namespace
}  // namespace contrato
