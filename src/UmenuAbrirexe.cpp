// Update-and-launch from the launcher window: its messages in the plain message dialog, the
// progress of a copy on the button that was pressed, the window answering while another
// launcher's copy is waited for.
#include "AtualizaEInicia.h"
#include "Porcentagem.h"
#include "Umenu.h"

namespace {

class AvisosDaJanela final : public AvisosDoLancamento {
public:
    AvisosDaJanela(plataforma::Aplicacao& aplicacao, plataforma::Controle* botao)
        : aplicacao_(aplicacao), botao_(botao) {}

    void Mensagem(const std::wstring& texto) override { aplicacao_.MostrarMensagem(texto); }

    // "Acessando 42%", repainted only when the figure changes.
    void Progresso(const std::wstring&, std::uint64_t copiados, std::uint64_t total) override {
        if (botao_ == nullptr || total == 0) return;
        const int porcento = Porcentagem(copiados, total);
        if (porcento == ultimo_) return;
        ultimo_ = porcento;
        botao_->Texto(std::wstring(kAcessando) + L" " + std::to_wstring(porcento) + L"%");
        aplicacao_.ProcessarMensagens();
    }

    void EnquantoEspera() override { aplicacao_.ProcessarMensagens(); }

private:
    plataforma::Aplicacao& aplicacao_;
    plataforma::Controle* botao_;
    int ultimo_ = -1;
};

}  // namespace

std::wstring TFprincipal::abrirexe(const std::wstring& abrir) {
    AvisosDaJanela avisos(aplicacao_, botaoEmLancamento_);
    AtualizarEIniciar(sistema_, avisos, abrir, parametrosStr, restRouter_);
    return {};
}
