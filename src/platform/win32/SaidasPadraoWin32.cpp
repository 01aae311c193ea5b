#include "platform/win32/SaidasPadraoWin32.h"

#include <windows.h>

#include <string>

#include "platform/Texto.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

void SaidasPadraoWin32::EscreverErroPadrao(std::wstring_view texto) {
    // A program without a console has whatever handle it was started with: a file, a pipe, or
    // none at all.
    const HANDLE saida = GetStdHandle(STD_ERROR_HANDLE);
    if (saida == nullptr || saida == INVALID_HANDLE_VALUE) return;
    const std::string bytes = ParaUtf8(texto);
    EscreverTudo(saida, bytes);  // what cannot be written is lost: there is nowhere else to say it
}

}  // namespace plataforma::win32
