// The contract tests' driver for the in-memory backend.
#include "contrato/MotorJanelas.h"
#include "platform/headless/JanelasMemoria.h"

namespace contrato {
namespace {

using plataforma::AplicacaoMemoria;
using plataforma::ControleMemoria;
using plataforma::FormularioMemoria;

// Gets back the in-memory form behind the interface. The cast is to a reference, so a form of
// another backend throws std::bad_cast instead of giving a null to test.
FormularioMemoria& Memoria(plataforma::Formulario& f) { return dynamic_cast<FormularioMemoria&>(f); }

// Turns the contract tests' requests into calls on in-memory objects: the application is a member,
// while forms and controls are cast back from the interfaces the tests hold.
class MotorMemoria final : public MotorJanelas {
public:
    plataforma::Aplicacao& App() override { return app_; }
    void AplicarEstiloDoLancador() override { app_.AplicarEstilo(plataforma::kEstiloQuartzo); }
    void DuranteModal(plataforma::Formulario&,
                      std::function<void(plataforma::Formulario&)> acao) override {
        // The form passed first is ignored: acao gets the dialog that the application hands to the
        // hook. It is moved into the lambda because it must outlive this call.
        app_.AoMostrarModal([acao = std::move(acao)](FormularioMemoria& d) { acao(d); });
    }
    // Replaces any action set before.
    void DuranteLaco(std::function<void()> acao) override { app_.aoExecutar = std::move(acao); }
    void Clicar(plataforma::Controle& controle) override {
        dynamic_cast<ControleMemoria&>(controle).Clicar();
    }
    void Tecla(plataforma::Formulario& janela, int codigoTecla) override {
        Memoria(janela).PressionarTecla(codigoTecla);
    }
    void Ativar(plataforma::Formulario& janela) override { Memoria(janela).Ativar(); }
    bool Ativa(plataforma::Formulario& janela) override { return Memoria(janela).Ativo(); }
    bool Bloqueada(plataforma::Formulario& janela) override { return Memoria(janela).Bloqueado(); }
    void MudarDpi(plataforma::Formulario& janela, int dpi) override { Memoria(janela).MudarDpi(dpi); }
    plataforma::Retangulo ClienteNaTela(plataforma::Formulario& janela) override {
        return Memoria(janela).ClienteNaTela();
    }
    plataforma::Retangulo JanelaNaTela(plataforma::Formulario& janela) override {
        return Memoria(janela).LimitesNaTela();
    }
    int LarguraDaTela() override { return app_.larguraTela; }
    plataforma::Retangulo NaTela(plataforma::Controle& controle) override {
        return dynamic_cast<ControleMemoria&>(controle).LimitesNaTela();
    }
    int AlturaDaFonte(plataforma::Controle& controle) override {
        return dynamic_cast<ControleMemoria&>(controle).FonteNaTela().altura;
    }

private:
    AplicacaoMemoria app_;
};

}  // namespace

// Every driver owns a fresh application, so hooks set through one do not reach another.
std::unique_ptr<MotorJanelas> NovoMotor() { return std::make_unique<MotorMemoria>(); }

}  // namespace contrato
