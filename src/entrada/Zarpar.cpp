// Zarpar.exe: start-up. Runs the launcher for the first command-line argument; the window
// layer and its look are prepared only when something is to be shown.
#include <windows.h>

#include "entrada/GuardaDeEntrada.h"
#include "entrada/LinhaComando.h"
#include "platform/Janelas.h"
#include "platform/win32/SistemaWin32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // DLLs loaded later come from the system folder only, never from a writable folder
    // beside the program.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    const std::wstring argumento = PrimeiroArgumento(GetCommandLineW());
    const bool semJanela = ModoSemJanela(argumento);
    // Nobody may be at the screen: no prompt of the system's either (a drive not ready, a
    // file it cannot open, a crash report), which would hold the run until someone clicks.
    if (semJanela) SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    plataforma::win32::SistemaWin32 sistema;
    const auto lancador = [&] {
        const FabricaAplicacao criarAplicacao = [] {
            auto aplicacao = plataforma::CriarAplicacao();
            // Where the look cannot be applied (high contrast, say) the default look stays.
            aplicacao->AplicarEstilo(plataforma::kEstiloQuartzo);
            return aplicacao;
        };
        return IniciarLancador(criarAplicacao, sistema, argumento);
    };
    // By the time the message shows, the launcher's windows are gone with the error.
    const auto mostrar = [](const std::wstring& aviso) {
        MessageBoxW(nullptr, aviso.c_str(), L"Zarpar",
                    MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    };
    return ExecutarZarparComGuarda(semJanela, lancador, sistema, mostrar);
}
