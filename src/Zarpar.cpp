// Zarpar.exe: start-up. Prepares the window layer and its look, then runs the launcher for
// the first command-line argument.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "LinhaComando.h"
#include "platform/Janelas.h"
#include "platform/win32/SistemaWin32.h"

namespace {

constexpr wchar_t kEstilo[] = L"Smokey Quartz Kamri";

// The first argument as Windows splits the command line: blank-separated, with double
// quotes grouping blanks and removed.
std::wstring PrimeiroArgumento() {
    int quantos = 0;
    wchar_t** argumentos = CommandLineToArgvW(GetCommandLineW(), &quantos);
    if (!argumentos) return {};
    std::wstring primeiro = quantos > 1 ? argumentos[1] : L"";
    LocalFree(argumentos);
    return primeiro;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const auto aplicacao = plataforma::CriarAplicacao();
    // Where the look cannot be applied (high contrast, say) the default look stays.
    aplicacao->AplicarEstilo(kEstilo);
    plataforma::win32::SistemaWin32 sistema;
    return IniciarLancador(*aplicacao, sistema, PrimeiroArgumento());
}
