#include "telas/TelaDoLancamentoDireto.h"

#include "atualizacao/Porcentagem.h"

namespace {

using plataforma::DefControle;
using plataforma::TipoControle;

}  // namespace

plataforma::DefFormulario DefJanelaProgresso(const std::wstring& programa) {
    plataforma::DefFormulario def;
    def.classe = L"TFprogresso";
    def.titulo = L"Tessel";
    def.borda = plataforma::Borda::Dialogo;
    def.botoesTitulo = false;  // a copy under way is not to be cancelled
    def.larguraCliente = 340;
    def.alturaCliente = 86;
    def.centralizado = true;
    def.fonte = plataforma::Fonte{L"MS Sans Serif", 11, false};
    def.controles = {
        DefControle{.nome = L"Label1", .tipo = TipoControle::Rotulo, .esquerda = 16, .topo = 16,
                    .largura = 308, .altura = 18, .texto = L"Atualizando " + programa,
                    .fonte = plataforma::Fonte{L"Tahoma", 13, true}, .autoTamanho = true},
        DefControle{.nome = L"ProgressBar1", .tipo = TipoControle::BarraProgresso,
                    .esquerda = 16, .topo = 46, .largura = 308, .altura = 20},
    };
    return def;
}

AvisosDiretos::AvisosDiretos(FabricaAplicacao criarAplicacao, Relogio relogio)
    : criarAplicacao_(std::move(criarAplicacao)), relogio_(std::move(relogio)) {}

AvisosDiretos::~AvisosDiretos() = default;

plataforma::Aplicacao& AvisosDiretos::Tela() {
    if (!aplicacao_) aplicacao_ = criarAplicacao_();
    return *aplicacao_;
}

void AvisosDiretos::Mensagem(const std::wstring& texto) {
    // The progress window has done its part; the message stands alone.
    janela_.reset();
    Tela().MostrarMensagem(texto);
}

void AvisosDiretos::Progresso(const std::wstring& programa, std::uint64_t copiados,
                              std::uint64_t total) {
    const auto agora = relogio_();
    if (copiados == 0 || !inicio_) inicio_ = agora;
    const int porcento = Porcentagem(copiados, total);
    if (!janela_) {
        if (copiados >= total || agora - *inicio_ < kEsperaAntesDoProgresso) return;
        janela_ = Tela().CriarFormulario(DefJanelaProgresso(programa));
        programa_ = programa;
        janela_->Mostrar();
    } else if (programa != programa_) {
        (*janela_)[L"Label1"].Texto(L"Atualizando " + programa);
        programa_ = programa;
    } else if (porcento == (*janela_)[L"ProgressBar1"].Valor()) {
        return;  // repainted only when the figure changes
    }
    (*janela_)[L"ProgressBar1"].Valor(porcento);
    Tela().ProcessarMensagens();
}

void AvisosDiretos::EnquantoEspera() {
    // No window layer is set up for this: a wait with nothing shown yet stays that way.
    if (janela_) Tela().ProcessarMensagens();
}
