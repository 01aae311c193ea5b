// Zarpar.exe's entry: what only Windows gives (the command line, the services, a message box
// with no window of ours) comes from the Win32 backend, and goes to the portable program,
// ExecutarZarpar. A windowed program with a wide-character wmain, as mingw builds it with
// -mwindows -municode. The window layer and its look are prepared only when something is to be
// shown.
#include "entrada/Opcoes.h"
#include "platform/Janelas.h"
#include "platform/win32/ProcessoWin32.h"

int wmain() {
    return plataforma::win32::ExecutarProcesso(
        [](std::wstring_view linhaDeComando, const plataforma::Servicos& servicos,
           const plataforma::win32::MostrarErro& mostrarErro) {
            const FabricaAplicacao criarAplicacao = [] {
                auto aplicacao = plataforma::CriarAplicacao();
                // Where the look cannot be applied (high contrast, say) the default look stays.
                aplicacao->AplicarEstilo(plataforma::kEstiloQuartzo);
                return aplicacao;
            };
            return ExecutarZarpar(linhaDeComando, criarAplicacao, servicos, mostrarErro);
        });
}
