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
    // The system's services, one object each, handed down as one bundle of references.
    namespace win32 = plataforma::win32;
    win32::ArquivosWin32 arquivos;
    win32::TravasWin32 travas;
    win32::DescritoresDeSegurancaWin32 descritores;
    win32::ProcessosWin32 processos;
    win32::TempoWin32 tempo;
    win32::SaidasPadraoWin32 saidas;
    win32::AmbienteWin32 ambiente;
    win32::SessaoWin32 sessao;
    win32::RegistroDeEventosWin32 eventos;
    win32::PoliticasDoRegistroWin32 politicas;
    win32::RecursosDeVersaoWin32 versoes;
    const plataforma::Servicos servicos{arquivos, travas, descritores, processos, tempo,   saidas,
                                        ambiente, sessao, eventos,     politicas, versoes};
    return ExecutarZarpar(GetCommandLineW(), criarAplicacao, servicos, mostrarErro);
}
