/*
 * Records every start, even one that fails, and succeeds only if the named program exists in the
 * in-memory files once the hook has run.
 */
#include "platform/headless/ProcessosMemoria.h"

namespace plataforma {

Falha ProcessosMemoria::IniciarPrograma(const std::wstring& linhaDeComando) {
    iniciados.push_back(linhaDeComando);
    if (aoIniciar) aoIniciar(linhaDeComando);
    const bool aspas = linhaDeComando.starts_with(L'"');
    // A quoted path may hold spaces; an unquoted one ends at the first space or the line's end.
    const std::wstring programa =
        aspas ? linhaDeComando.substr(1, linhaDeComando.find(L'"', 1) - 1)
              : linhaDeComando.substr(0, linhaDeComando.find(L' '));
    return arquivos_.ArquivoExiste(programa) ? Falha{} : falha_memoria::kArquivoAusente;
}

}  // namespace plataforma
