#include "platform/win32/ProcessoWin32.h"

#include <windows.h>

#include "platform/win32/ControlesComuns.h"
#include "platform/win32/SistemaWin32.h"

namespace plataforma::win32 {

int ExecutarProcesso(const std::function<int(std::wstring_view linhaDeComando, const Servicos& servicos,
                                             const MostrarErro& mostrarErro)>& corpo) {
    // DLLs loaded later come from the system folder only, never from a writable folder
    // beside the program.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // By the time the message shows, the launcher's windows are gone with the error.
    const MostrarErro mostrarErro = [](const std::wstring& aviso) {
        const AtivacaoDosControlesComuns controles;
        MessageBoxW(nullptr, aviso.c_str(), L"Zarpar", MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    };
    // The system's services, one object each, handed down as one bundle of references.
    ArquivosWin32 arquivos;
    TravasWin32 travas;
    DescritoresDeSegurancaWin32 descritores;
    ProcessosWin32 processos;
    TempoWin32 tempo;
    SaidasPadraoWin32 saidas;
    AmbienteWin32 ambiente;
    SessaoWin32 sessao;
    RegistroDeEventosWin32 eventos;
    PoliticasDoRegistroWin32 politicas;
    RecursosDeVersaoWin32 versoes;
    const Servicos servicos{arquivos, travas,  descritores, processos, tempo,  saidas,
                            ambiente, sessao,  eventos,     politicas, versoes};
    return corpo(GetCommandLineW(), servicos, mostrarErro);
}

}  // namespace plataforma::win32
