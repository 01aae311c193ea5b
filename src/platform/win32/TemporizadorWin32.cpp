// A timer: no window of its own, a SetTimer on its form's window under the control's id;
// each tick is a click.
#include <windows.h>

#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

void TemporizadorWin32::Criar() {
    visivel_ = Definicao().visivel;
    Ativo(Definicao().intervalo > 0);
}

void TemporizadorWin32::Ativo(bool ativo) {
    const int intervalo = Definicao().intervalo;
    ativo_ = ativo && intervalo > 0;
    HWND janela = Formulario().Janela();
    if (ativo_)
        SetTimer(janela, static_cast<UINT_PTR>(Id()), static_cast<UINT>(intervalo), nullptr);
    else
        KillTimer(janela, static_cast<UINT_PTR>(Id()));
}

void TemporizadorWin32::Tique() {
    if (ativo_ && AoClicar) AoClicar();
}

}  // namespace plataforma::win32
