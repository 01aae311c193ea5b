/*
 * Builds and runs a modal password prompt. PerguntarSenha measures the font on a temporary window,
 * has DefDialogoDeSenha turn the result into a layout, then shows the dialog and checks the typed
 * text only after a confirmation. The temporary window and the dialog must both use kFonteDialogo,
 * or the layout would be computed for another font's size. The expected password stays behind
 * SenhaEsperada: this code learns only whether the typed one matches.
 */
#include "telas/DialogoDeSenha.h"

#include "platform/Escala.h"

namespace {

using plataforma::DefControle;
using plataforma::MulDiv;
using plataforma::TipoControle;

constexpr wchar_t kClasseDialogo[] = L"DialogoDeSenha";
const plataforma::Fonte kFonteDialogo{L"MS Sans Serif", 11, false};
constexpr int kResultadoOk = 1;
constexpr int kResultadoCancelar = 2;
// Has to stay equal to kMaiorSenha in senha/DefinirSenha.h: if this were smaller, a password
// accepted there could be too long to type here.
constexpr int kMaximoCaracteres = 255;

}  // namespace

plataforma::DefFormulario DefDialogoDeSenha(const std::wstring& titulo, const std::wstring& rotulo,
                                            TamanhoCaractere media) {
    // Horizontal dialog units are quarters of the average width, vertical ones eighths of the
    // height.
    const auto x = [&](int unidades) { return MulDiv(unidades, media.largura, 4); };
    // With an average character of 6 by 16 pixels, x(180) is 180 * 6 / 4 = 270 and y(63) is 63 *
    // 16 / 8 = 126.
    const auto y = [&](int unidades) { return MulDiv(unidades, media.altura, 8); };

    plataforma::DefFormulario def;
    def.classe = kClasseDialogo;
    def.titulo = titulo;
    def.borda = plataforma::Borda::Dialogo;
    def.botoesTitulo = true;  // the close box, which cancels
    def.larguraCliente = x(180);
    def.alturaCliente = y(63);
    def.centralizado = true;
    def.fonte = kFonteDialogo;
    using enum ControleDoDialogoDeSenha;
    // The buttons are centred: 38 + 50 + 4 + 50 leaves 38 of the 180 units on the right. Label and
    // edit keep 8 units free on both sides.
    def.controles = {
        DefControle{.id = Rotulo, .tipo = TipoControle::Rotulo, .esquerda = x(8),
                    .topo = y(8), .largura = x(164), .altura = y(8), .texto = rotulo,
                    .autoTamanho = true},
        DefControle{.id = Senha, .tipo = TipoControle::Edicao, .esquerda = x(8),
                    .topo = y(19), .largura = x(164), .altura = y(12),
                    .caractereSenha = L'?', .tamanhoMaximo = kMaximoCaracteres},
        DefControle{.id = Ok, .tipo = TipoControle::Botao, .esquerda = x(38),
                    .topo = y(41), .largura = x(50), .altura = y(14), .texto = L"Ok",
                    .padrao = true, .resultadoModal = kResultadoOk},
        DefControle{.id = Cancelar, .tipo = TipoControle::Botao, .esquerda = x(92),
                    .topo = y(41), .largura = x(50), .altura = y(14), .texto = L"Cancelar",
                    .cancelar = true, .resultadoModal = kResultadoCancelar},
    };
    return def;
}

TamanhoCaractere TamanhoMedioDoCaractere(const plataforma::Formulario& janela) {
    static const std::wstring kAlfabeto = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const plataforma::Retangulo medida = janela.MedirTexto(kAlfabeto);
    // Integer division: a text 363 pixels wide gives 6, one of 364 gives 7.
    return {medida.largura / static_cast<int>(kAlfabeto.size()), medida.altura};
}

bool PerguntarSenha(plataforma::Aplicacao& aplicacao, plataforma::Formulario* dono,
                    const std::wstring& titulo, const std::wstring& rotulo,
                    const senha::SenhaEsperada& esperada) {
    // The layout needs the font's size before the controls exist: measure it on a bare
    // window of the same font first.
    TamanhoCaractere media;
    {
        // The inner block ends this window's life before the dialog is created; only its
        // measurements are kept.
        plataforma::DefFormulario vazia;
        vazia.classe = kClasseDialogo;
        vazia.borda = plataforma::Borda::Dialogo;
        vazia.fonte = kFonteDialogo;
        const auto janela = aplicacao.CriarFormulario(vazia, dono);
        media = TamanhoMedioDoCaractere(*janela);
    }
    // Owned here, so the dialog is destroyed on every way out, an error's included.
    const auto dialogo =
        aplicacao.CriarFormulario(DefDialogoDeSenha(titulo, rotulo, media), dono);
    plataforma::Controle& senha = (*dialogo)[ControleDoDialogoDeSenha::Senha];
    senha.Focar();
    senha.SelecionarTudo();
    if (dialogo->MostrarModal() != kResultadoOk) return false;
    // The text is read after the modal loop has ended, which works because the dialog object lives
    // until this function returns.
    return esperada.Confere(senha.Texto());
}
