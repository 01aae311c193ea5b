// A single-line edit field; in the look, in the field's colours.
#include <windows.h>

#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

void EdicaoWin32::Criar() {
    const DefControle& def = Definicao();
    CriarJanela({.classe = L"EDIT",
                 .estilo = static_cast<DWORD>(WS_TABSTOP | ES_AUTOHSCROLL |
                                               (def.caractereSenha ? ES_PASSWORD : 0)),
                 .estiloEstendido = WS_EX_CLIENTEDGE});
    if (def.caractereSenha) SendMessageW(Janela(), EM_SETPASSWORDCHAR, def.caractereSenha, 0);
    if (def.tamanhoMaximo > 0) SendMessageW(Janela(), EM_SETLIMITTEXT, def.tamanhoMaximo, 0);
}

void EdicaoWin32::SelecionarTudo() { SendMessageW(Janela(), EM_SETSEL, 0, -1); }

HBRUSH EdicaoWin32::Cores(HDC dc) {
    const Paleta* p = Tema().Ativa();
    if (p == nullptr) return nullptr;
    SetTextColor(dc, Rgb(p->textoCampo));
    SetBkColor(dc, Rgb(p->campo));
    return Tema().PincelDeCampo();
}

}  // namespace plataforma::win32
