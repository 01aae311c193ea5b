#include "LinhaComando.h"

#include "Umenu.h"

std::wstring NomeDoArquivo(std::wstring_view argumento) {
    const auto separador = argumento.find_last_of(L"\\/:");
    return std::wstring(separador == std::wstring_view::npos ? argumento
                                                             : argumento.substr(separador + 1));
}

int IniciarLancador(plataforma::Aplicacao& aplicacao, plataforma::Sistema& sistema,
                    const std::wstring& primeiroArgumento) {
    if (!primeiroArgumento.empty() && sistema.ArquivoExiste(primeiroArgumento)) {
        // Not shown at all, rather than shown and hidden at once: no window flashes up.
        TFprincipal Fprincipal(aplicacao, sistema, TFprincipal::Exibicao::Oculta);
        // Only the name is used: the module always comes from the configured folders, so
        // the argument cannot point the copy or the start anywhere else.
        Fprincipal.abrirexe(NomeDoArquivo(primeiroArgumento));
        // At once: taking a whole window apart first would only delay the exit.
        aplicacao.EncerrarProcesso(0);
        return 0;
    }
    TFprincipal Fprincipal(aplicacao, sistema);
    // Not quoted again: an argument with blanks reaches the modules as several arguments.
    if (!primeiroArgumento.empty()) Fprincipal.parametrosStr = L" " + primeiroArgumento;
    aplicacao.Executar(Fprincipal.Janela());
    return 0;
}
