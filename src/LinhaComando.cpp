#include "LinhaComando.h"

std::wstring NomeDoArquivo(std::wstring_view argumento) {
    const auto separador = argumento.find_last_of(L"\\/:");
    return std::wstring(separador == std::wstring_view::npos ? argumento
                                                             : argumento.substr(separador + 1));
}

bool LancamentoDireto(TFprincipal& principal, plataforma::Sistema& sistema,
                      const std::wstring& primeiroArgumento) {
    principal.parametrosStr.clear();
    if (primeiroArgumento.empty()) return false;
    if (sistema.ArquivoExiste(primeiroArgumento)) {
        // Only the name is used: the module always comes from the configured folders, so
        // the argument cannot point the copy or the start anywhere else.
        principal.Janela().Esconder();
        principal.abrirexe(NomeDoArquivo(primeiroArgumento));
        return true;
    }
    // Not quoted again: an argument with blanks reaches the modules as several arguments.
    principal.parametrosStr = L" " + primeiroArgumento;
    return false;
}
