#include "telas/DialogoDeSenha.h"

#include "platform/Escala.h"

namespace {

using plataforma::DefControle;
using plataforma::MulDiv;
using plataforma::TipoControle;

constexpr wchar_t kClasseDialogo[] = L"TDialogoSenha";
const plataforma::Fonte kFonteDialogo{L"MS Sans Serif", 11, false};
constexpr int kResultadoOk = 1;
constexpr int kResultadoCancelar = 2;
constexpr int kMaximoCaracteres = 255;

}  // namespace

plataforma::DefFormulario DefDialogoDeSenha(const std::wstring& titulo, const std::wstring& rotulo,
                                            TamanhoCaractere media) {
    // Horizontal dialog units are quarters of the average width, vertical ones eighths of the
    // height.
    const auto x = [&](int unidades) { return MulDiv(unidades, media.largura, 4); };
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
    def.controles = {
        DefControle{.nome = L"Label1", .tipo = TipoControle::Rotulo, .esquerda = x(8),
                    .topo = y(8), .largura = x(164), .altura = y(8), .texto = rotulo,
                    .autoTamanho = true},
        DefControle{.nome = L"Edit1", .tipo = TipoControle::Edicao, .esquerda = x(8),
                    .topo = y(19), .largura = x(164), .altura = y(12),
                    .caractereSenha = L'?', .tamanhoMaximo = kMaximoCaracteres},
        DefControle{.nome = L"Button1", .tipo = TipoControle::Botao, .esquerda = x(38),
                    .topo = y(41), .largura = x(50), .altura = y(14), .texto = L"Ok",
                    .padrao = true, .resultadoModal = kResultadoOk},
        DefControle{.nome = L"Button2", .tipo = TipoControle::Botao, .esquerda = x(92),
                    .topo = y(41), .largura = x(50), .altura = y(14), .texto = L"Cancelar",
                    .cancelar = true, .resultadoModal = kResultadoCancelar},
    };
    return def;
}

TamanhoCaractere TamanhoMedioDoCaractere(const plataforma::Formulario& canvas) {
    static const std::wstring kAlfabeto = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const plataforma::Retangulo medida = canvas.MedirTexto(kAlfabeto);
    return {medida.largura / static_cast<int>(kAlfabeto.size()), medida.altura};
}

bool PerguntarSenha(plataforma::Aplicacao& aplicacao, plataforma::Formulario* dono,
                    const std::wstring& titulo, const std::wstring& rotulo,
                    const senha::SenhaEsperada& esperada) {
    // The layout needs the font's size before the controls exist: measure it on a bare
    // window of the same font first.
    TamanhoCaractere media;
    {
        plataforma::DefFormulario tela;
        tela.classe = kClasseDialogo;
        tela.borda = plataforma::Borda::Dialogo;
        tela.fonte = kFonteDialogo;
        const auto canvas = aplicacao.CriarFormulario(tela, dono);
        media = TamanhoMedioDoCaractere(*canvas);
    }
    // Owned here, so the dialog is destroyed on every way out, an error's included.
    const auto dialogo =
        aplicacao.CriarFormulario(DefDialogoDeSenha(titulo, rotulo, media), dono);
    plataforma::Controle& edit = (*dialogo)[L"Edit1"];
    edit.Focar();
    edit.SelecionarTudo();
    if (dialogo->MostrarModal() != kResultadoOk) return false;
    return esperada.Confere(edit.Texto());
}
