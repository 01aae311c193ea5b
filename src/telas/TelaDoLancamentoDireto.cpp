#include "telas/TelaDoLancamentoDireto.h"

#include "atualizacao/Porcentagem.h"

namespace {

using plataforma::DefControle;
using plataforma::TipoControle;

}  // namespace

plataforma::DefFormulario DefJanelaDeProgresso(const std::wstring& programa) {
    plataforma::DefFormulario def;
    def.classe = L"JanelaDeProgresso";
    def.titulo = L"Tessel";
    def.borda = plataforma::Borda::Dialogo;
    def.botoesTitulo = false;  // a copy under way is not to be cancelled
    def.larguraCliente = 340;
    def.alturaCliente = 86;
    def.centralizado = true;
    def.fonte = plataforma::Fonte{L"MS Sans Serif", 11, false};
    def.controles = {
        DefControle{.id = ControleDoProgresso::Programa, .tipo = TipoControle::Rotulo,
                    .esquerda = 16, .topo = 16, .largura = 308, .altura = 18, .texto = L"Atualizando " + programa,
                    .fonte = plataforma::Fonte{L"Tahoma", 13, true}, .autoTamanho = true},
        DefControle{.id = ControleDoProgresso::Barra, .tipo = TipoControle::BarraProgresso,
                    .esquerda = 16, .topo = 46, .largura = 308, .altura = 20},
    };
    return def;
}

TelaDoLancamentoDireto::TelaDoLancamentoDireto(FabricaAplicacao criarAplicacao, Relogio relogio)
    : criarAplicacao_(std::move(criarAplicacao)), relogio_(std::move(relogio)) {}

TelaDoLancamentoDireto::~TelaDoLancamentoDireto() = default;

plataforma::Aplicacao& TelaDoLancamentoDireto::Tela() {
    if (!aplicacao_) aplicacao_ = criarAplicacao_();
    return *aplicacao_;
}

void TelaDoLancamentoDireto::Mensagem(const std::wstring& texto) {
    // The progress window has done its part; the message stands alone.
    janela_.reset();
    Tela().MostrarMensagem(texto);
}

void TelaDoLancamentoDireto::Progresso(const std::wstring& programa, std::uint64_t copiados,
                              std::uint64_t total) {
    const auto agora = relogio_();
    if (copiados == 0 || !inicio_) inicio_ = agora;
    const int porcento = Porcentagem(copiados, total);
    if (!janela_) {
        if (copiados >= total || agora - *inicio_ < kEsperaAntesDoProgresso) return;
        janela_ = Tela().CriarFormulario(DefJanelaDeProgresso(programa));
        programa_ = programa;
        janela_->Mostrar();
    } else if (programa != programa_) {
        (*janela_)[ControleDoProgresso::Programa].Texto(L"Atualizando " + programa);
        programa_ = programa;
    } else if (porcento == (*janela_)[ControleDoProgresso::Barra].Valor()) {
        return;  // repainted only when the figure changes
    }
    (*janela_)[ControleDoProgresso::Barra].Valor(porcento);
    Tela().ProcessarMensagens();
}

void TelaDoLancamentoDireto::EnquantoEspera() {
    // No window layer is set up for this: a wait with nothing shown yet stays that way.
    if (janela_) Tela().ProcessarMensagens();
}
