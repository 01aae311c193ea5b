// Check boxes and radio buttons: a box and a caption that is never cut.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/win32/EscalaWin32.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

namespace {
// Between the box and its caption, and around the caption for the focus frame.
constexpr int kFolgaMarcacao = 8;
}  // namespace

void MarcacaoWin32::Criar() { CriarCaixa(BS_AUTOCHECKBOX); }

void MarcacaoWin32::CriarCaixa(DWORD tipoDeBotao) {
    CriarJanela({.classe = L"BUTTON",
                 .estilo = WS_TABSTOP | tipoDeBotao |
                           (Definicao().quebraTexto ? BS_MULTILINE : 0),
                 .desenhoClassico = true});
}

bool MarcacaoWin32::Marcado() const {
    return SendMessageW(Janela(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MarcacaoWin32::Marcado(bool marcado) {
    SendMessageW(Janela(), BM_SETCHECK, marcado ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MarcacaoWin32::Notificado(WORD codigo) {
    if (codigo == BN_CLICKED) Tratar([&] { Acionar(); });
}

HBRUSH MarcacaoWin32::Cores(HDC dc) { return CoresDeLegenda(dc); }

// The box, the gap before the caption and room for the focus rectangle around it: the
// caption is never cut, whatever font stood in for the one asked for. It widens, never
// shrinks.
void MarcacaoWin32::AjustarTamanho() {
    const DCDeMedida dc;
    Selecao selecao(dc.get(), FonteUsada());
    const std::wstring texto = Texto();
    SIZE s{};
    GetTextExtentPoint32W(dc.get(), texto.c_str(), static_cast<int>(texto.size()), &s);
    const int caixa = MetricaDoSistema(SM_CXMENUCHECK, Dpi());
    const Retangulo atual = Pixels();
    const int largura = std::max(Escalado(Geometria().largura),
                                 caixa + Escalado(kFolgaMarcacao) + static_cast<int>(s.cx));
    const int altura = std::max(Escalado(Geometria().altura), static_cast<int>(s.cy));
    if (largura != atual.largura || altura != atual.altura) Mover(largura, altura);
}

// ---------------------------------------------------------------------------------------
// Radio buttons

void RadioWin32::Criar() { CriarCaixa(BS_RADIOBUTTON); }

void RadioWin32::Marcado(bool marcado) {
    MarcacaoWin32::Marcado(marcado);
    if (!marcado) return;
    // One per parent: checking it clears the others.
    for (const auto& outro : Formulario().Controles())
        if (outro.get() != this && outro->Pai() == Pai() && outro->Tipo() == TipoControle::Radio)
            SendMessageW(outro->Janela(), BM_SETCHECK, BST_UNCHECKED, 0);
}

// BS_RADIOBUTTON does not check itself: a click does it here.
void RadioWin32::Acionar() {
    Marcado(true);
    MarcacaoWin32::Acionar();
}

LRESULT RadioWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    // A quick second click is one more click, unless a double click has a handler.
    if (msg == WM_LBUTTONDBLCLK && !AoDuploClique) msg = WM_LBUTTONDOWN;
    return MarcacaoWin32::Subclasse(janela, msg, wp, lp);
}

}  // namespace plataforma::win32
