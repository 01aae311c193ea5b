// The launcher window as data: the rows follow the window's control table line by line.
#include "Umenu.h"

#include "config/EntradasConfig.h"

namespace {

using config::kBotoesModulo;
using plataforma::Cor;
using plataforma::DefControle;
using plataforma::Fonte;
using plataforma::TipoControle;

constexpr Cor kBranco{255, 255, 255};
constexpr Cor kVermelho{255, 0, 0};

}  // namespace

// Fills a fresh table on each call and creates no window itself. Controls refer to their parent by
// name through pai, so renaming Panel1 means changing every row that names it.
plataforma::DefFormulario DefFprincipal() {
    plataforma::DefFormulario def;
    def.classe = L"TFprincipal";
    def.titulo = L"Tessel";
    def.borda = plataforma::Borda::SimplesFixa;
    def.botoesTitulo = false;
    def.larguraCliente = 793;
    def.alturaCliente = 155;
    def.visivel = true;
    def.fonte = Fonte{L"MS Sans Serif", 11, false};

    // Same 793 by 155 as the client area, so the panel covers it whole; a change of size belongs
    // in both places.
    DefControle painel{.nome = L"Panel1", .tipo = TipoControle::Painel,
                       .largura = 793, .altura = 155, .autoTamanho = true};
    def.controles.push_back(painel);
    // Each column is 112 wide: a 105 button and a gap of 7. Button 7 starts at 9 + 112 * 6 = 681
    // and ends at 786, inside the panel's 793. An eighth would start at 793, outside it, and take
    // the name Button8 from the exit button. They start hidden and without text until the refresh
    // sets them up.
    for (int n = 1; n <= kBotoesModulo; ++n) {
        def.controles.push_back(DefControle{
            .nome = L"Button" + std::to_wstring(n), .tipo = TipoControle::Botao, .pai = L"Panel1",
            .esquerda = 9 + 112 * (n - 1), .topo = 12, .largura = 105, .altura = 73,
            .fonte = Fonte{L"Tahoma", 15, true}, .visivel = false, .quebraTexto = true});
    }
    // Same 112 step as the buttons, so each label stays under its own: F2 is at 165, below
    // Button2, which spans 121 to 226.
    for (int n = 1; n <= kBotoesModulo; ++n) {
        def.controles.push_back(DefControle{
            .nome = L"Label" + std::to_wstring(n), .tipo = TipoControle::Rotulo, .pai = L"Panel1",
            .esquerda = 53 + 112 * (n - 1), .topo = 87, .largura = 14, .altura = 16,
            .texto = L"F" + std::to_wstring(n), .fonte = Fonte{L"Tahoma", 13, true},
            .corTexto = kBranco, .transparente = true, .autoTamanho = true});
    }
    def.controles.push_back(DefControle{
        .nome = L"Button8", .tipo = TipoControle::Botao, .pai = L"Panel1", .esquerda = 9,
        .topo = 112, .largura = 776, .altura = 29, .texto = L"Sair",
        .fonte = Fonte{L"Verdana", 16, true}});
    // Lies exactly over the exit button while it is shown.
    def.controles.push_back(DefControle{
        .nome = L"Button9", .tipo = TipoControle::Botao, .pai = L"Panel1", .esquerda = 8,
        .topo = 112, .largura = 89, .altura = 29, .texto = L"Configurar", .visivel = false});
    // Shares the strip of the F1 label, which starts at 53, while this one spans 8 to 100.
    def.controles.push_back(DefControle{
        .nome = L"lbAtualizaTela", .tipo = TipoControle::Rotulo, .pai = L"Panel1",
        .esquerda = 8, .topo = 90, .largura = 92, .altura = 16, .texto = L"Atualiza Tela",
        .fonte = Fonte{L"MS Sans Serif", 13, true}, .corTexto = kVermelho, .visivel = false,
        .autoTamanho = true});
    // Has no parent, position or size, unlike the other rows.
    def.controles.push_back(DefControle{
        .nome = L"Timer1", .tipo = TipoControle::Temporizador, .intervalo = 500});
    return def;
}
