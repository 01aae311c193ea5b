// Zarpar.exe's entry: what only Windows can give (its command line, the DLL search path, a
// message box with no window of ours) handed to the portable program, ExecutarZarpar. The
// window layer and its look are prepared only when something is to be shown.
#include <windows.h>

#include "entrada/Opcoes.h"
#include "platform/Janelas.h"
#include "platform/win32/ControlesComuns.h"
#include "platform/win32/SistemaWin32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // DLLs loaded later come from the system folder only, never from a writable folder
    // beside the program.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    const FabricaAplicacao criarAplicacao = [] {
        auto aplicacao = plataforma::CriarAplicacao();
        // Where the look cannot be applied (high contrast, say) the default look stays.
        aplicacao->AplicarEstilo(plataforma::kEstiloQuartzo);
        return aplicacao;
    };
    // By the time the message shows, the launcher's windows are gone with the error.
    const auto mostrarErro = [](const std::wstring& aviso) {
        const plataforma::win32::AtivacaoDosControlesComuns controles;
        MessageBoxW(nullptr, aviso.c_str(), L"Zarpar", MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    };
    plataforma::win32::SistemaWin32 sistema;
    return ExecutarZarpar(GetCommandLineW(), criarAplicacao, sistema, mostrarErro);
}
