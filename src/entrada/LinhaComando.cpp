#include "entrada/LinhaComando.h"

#include <span>

#include "atualizacao/AtualizaTodos.h"
#include "entrada/GuardaDeEntrada.h"
#include "estado/ComandoEstado.h"
#include "platform/Caminhos.h"
#include "telas/JanelaDoLancador.h"

namespace {

bool EBranco(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::vector<std::wstring> Argumentos(std::wstring_view linha) {
    std::vector<std::wstring> argumentos;
    std::size_t i = 0;
    for (bool programa = true;; programa = false) {
        while (i < linha.size() && EBranco(linha[i])) ++i;
        if (i == linha.size()) return argumentos;
        std::wstring texto;
        bool entreAspas = false;
        for (; i < linha.size() && (entreAspas || !EBranco(linha[i])); ++i) {
            if (linha[i] == L'"')
                entreAspas = !entreAspas;
            else
                texto += linha[i];
        }
        if (!programa) argumentos.push_back(std::move(texto));
    }
}

std::wstring PrimeiroArgumento(std::wstring_view linha) {
    const std::vector<std::wstring> argumentos = Argumentos(linha);
    return argumentos.empty() ? std::wstring() : argumentos.front();
}

std::wstring TextoDeAjuda() {
    return L"Zarpar.exe                 a janela do lançador\r\n"
           L"Zarpar.exe <arquivo>       atualiza e inicia esse módulo (só o nome do arquivo conta)\r\n"
           L"Zarpar.exe /atualizar      atualiza todos os módulos configurados, sem iniciar nada\r\n"
           L"Zarpar.exe /estado         mostra o estado dos módulos desta estação, sem mudar nada\r\n"
           L"Zarpar.exe /estado /csv    o mesmo em CSV, com cabeçalho (ConvertFrom-Csv)\r\n"
           L"Zarpar.exe /?              mostra estas opções\r\n"
           L"Zarpar.exe <outro texto>   a janela, e cada módulo iniciado recebe esse texto\r\n"
           L"\r\n"
           L"Códigos de saída de /atualizar e /estado: 0 tudo em dia, 1 algum módulo não está em dia,\r\n"
           L"2 config.txt ausente ou ilegível, 3 nenhum módulo configurado, 4 pasta local recusada,\r\n"
           L"5 erro inesperado, 6 instalação insegura.\r\n";
}

bool ModoSemJanela(const std::wstring& primeiroArgumento) {
    return primeiroArgumento == kArgumentoAtualizar || primeiroArgumento == estado::kArgumentoEstado ||
           primeiroArgumento == kArgumentoAjuda;
}

int IniciarLancador(const FabricaAplicacao& criarAplicacao, plataforma::Sistema& sistema,
                    const std::wstring& primeiroArgumento) {
    // The night run: no window layer at all.
    if (primeiroArgumento == kArgumentoAtualizar) {
        sistema.PrepararLeituras();
        return AtualizarTodos(sistema);
    }
    if (!primeiroArgumento.empty() && sistema.ArquivoExiste(primeiroArgumento)) {
        sistema.PrepararLeituras();
        TelaDoLancamentoDireto tela(criarAplicacao);
        // Only the name is used: the module always comes from the configured folders, so
        // the argument cannot point the copy or the start anywhere else. No parameters.
        AtualizarEIniciar(sistema, tela, {.programa = plataforma::NomeDoArquivo(primeiroArgumento)});
        return 0;
    }
    const std::unique_ptr<plataforma::Aplicacao> aplicacao = criarAplicacao();
    JanelaDoLancador janela(*aplicacao, sistema);
    // Not quoted again: an argument with blanks reaches the modules as several arguments.
    if (!primeiroArgumento.empty()) janela.parametros = L" " + primeiroArgumento;
    // Once the window is painted: made ready before, the reading thread slows the first paint.
    aplicacao->Executar(janela.Janela(), [&sistema] { sistema.PrepararLeituras(); });
    return 0;
}

int ExecutarZarpar(std::wstring_view linhaDeComando, const FabricaAplicacao& criarAplicacao,
                   plataforma::Sistema& sistema,
                   const std::function<void(const std::wstring& aviso)>& mostrarErro) {
    const std::vector<std::wstring> argumentos = Argumentos(linhaDeComando);
    const std::wstring argumento = argumentos.empty() ? std::wstring() : argumentos.front();
    const bool semJanela = ModoSemJanela(argumento);
    if (semJanela) sistema.CalarAvisosDoSistema();
    return ExecutarZarparComGuarda(
        semJanela,
        [&] {
            if (argumento == estado::kArgumentoEstado) {
                sistema.PrepararLeituras();
                return estado::ExecutarEstado(sistema, std::span(argumentos).subspan(1));
            }
            if (argumento == kArgumentoAjuda) {
                sistema.EscreverSaidaPadrao(TextoDeAjuda());
                return kSaidaTudoEmDia;
            }
            return IniciarLancador(criarAplicacao, sistema, argumento);
        },
        sistema, mostrarErro);
}
