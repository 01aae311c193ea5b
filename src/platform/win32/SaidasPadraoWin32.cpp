#include "platform/win32/SaidasPadraoWin32.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/Texto.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

namespace {

void EscreverNoConsole(HANDLE console, std::wstring_view texto) {
    while (!texto.empty()) {
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(texto.size(), 16384));
        DWORD escritos = 0;
        if (!WriteConsoleW(console, texto.data(), pedido, &escritos, nullptr) || escritos == 0) return;
        texto.remove_prefix(escritos);
    }
}

// The console of the process that started this one (cmd, PowerShell), once per process. A
// windowed program gets no standard handles from a console it was started at, so its screen
// buffer is opened by name.
HANDLE ConsoleDoPai() {
    static const DonoArquivo console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)  // denied: one already
            return DonoArquivo();
        return DonoArquivo(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    }();
    return console.get();
}

}  // namespace

void SaidasPadraoWin32::EscreverErroPadrao(std::wstring_view texto) {
    // A program without a console has whatever handle it was started with: a file, a pipe, or
    // none at all.
    const HANDLE saida = GetStdHandle(STD_ERROR_HANDLE);
    if (saida == nullptr || saida == INVALID_HANDLE_VALUE) return;
    const std::string bytes = ParaUtf8(texto);
    EscreverTudo(saida, bytes);  // what cannot be written is lost: there is nowhere else to say it
}

void SaidasPadraoWin32::EscreverSaidaPadrao(std::wstring_view texto) {
    const HANDLE saida = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD modo = 0;
    if (saida != nullptr && saida != INVALID_HANDLE_VALUE) {
        if (GetConsoleMode(saida, &modo)) {
            EscreverNoConsole(saida, texto);
            return;
        }
        // A file, a pipe (PowerShell, "| more", a remote session) or NUL: the bytes as they are.
        if (GetFileType(saida) != FILE_TYPE_UNKNOWN) {
            EscreverTudo(saida, ParaUtf8(texto));  // what cannot be written is lost: nowhere else to say it
            return;
        }
    }
    if (const HANDLE console = ConsoleDoPai(); console != INVALID_HANDLE_VALUE) EscreverNoConsole(console, texto);
}

}  // namespace plataforma::win32
