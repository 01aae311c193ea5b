#include "entrada/Modos.h"

#include <memory>

#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/AtualizaTodos.h"
#include "atualizacao/CodigosDeSaida.h"
#include "entrada/Opcoes.h"
#include "estado/Estado.h"
#include "estado/FormatosDoEstado.h"
#include "platform/Caminhos.h"
#include "telas/JanelaDoLancador.h"

namespace {

// The status report's option for CSV, compared exactly.
constexpr wchar_t kOpcaoCsv[] = L"/csv";

}  // namespace

int RodarAtualizacaoNoturna(const ContextoDoModo& contexto, std::span<const std::wstring>) {
    contexto.sistema.tempo.PrepararLeituras();
    return AtualizarTodos(contexto.sistema);
}

int RelatarEstado(const ContextoDoModo& contexto, std::span<const std::wstring> opcoes) {
    const plataforma::Servicos& sistema = contexto.sistema;
    sistema.tempo.PrepararLeituras();
    bool csv = false;
    for (const std::wstring& opcao : opcoes) {
        if (opcao != kOpcaoCsv) {
            sistema.saidas.EscreverErroPadrao(L"Opção desconhecida: " + opcao + L". Use " + kArgumentoEstado +
                                              L" ou " + kArgumentoEstado + L" " + kOpcaoCsv +
                                              L" (Zarpar.exe /? mostra as opções).\r\n");
            return kSaidaErroInesperado;
        }
        csv = true;
    }
    const estado::EstadoDaMaquina relatorio = estado::LerEstado(sistema);
    if (csv && !relatorio.problema.empty()) sistema.saidas.EscreverErroPadrao(relatorio.problema + L"\r\n");
    // One write: a console shows it whole, a pipe gets it in one piece.
    sistema.saidas.EscreverSaidaPadrao(csv ? estado::CsvDoEstado(relatorio) : estado::TextoDoEstado(relatorio));
    return relatorio.saida;
}

int MostrarAjuda(const ContextoDoModo& contexto, std::span<const std::wstring>) {
    contexto.sistema.saidas.EscreverSaidaPadrao(
        L"Zarpar.exe                 a janela do lançador\r\n"
        L"Zarpar.exe <arquivo>       atualiza e inicia esse módulo (só o nome do arquivo conta)\r\n"
        L"Zarpar.exe /atualizar      atualiza todos os módulos configurados, sem iniciar nada\r\n"
        L"Zarpar.exe /estado         mostra o estado dos módulos desta estação, sem mudar nada\r\n"
        L"Zarpar.exe /estado /csv    o mesmo em CSV, com cabeçalho (ConvertFrom-Csv)\r\n"
        L"Zarpar.exe /?              mostra estas opções\r\n"
        L"Zarpar.exe <outro texto>   a janela, e cada módulo iniciado recebe esse texto\r\n"
        L"\r\n"
        L"Códigos de saída de /atualizar e /estado: 0 tudo em dia, 1 algum módulo não está em dia,\r\n"
        L"2 config.txt ausente ou ilegível, 3 nenhum módulo configurado, 4 pasta local recusada,\r\n"
        L"5 erro inesperado, 6 instalação insegura.\r\n");
    return kSaidaTudoEmDia;
}

int LancarDireto(const ContextoDoModo& contexto, const std::wstring& arquivo) {
    const plataforma::Servicos& sistema = contexto.sistema;
    sistema.tempo.PrepararLeituras();
    TelaDoLancamentoDireto tela(contexto.criarAplicacao);
    // Only the name is used: the module always comes from the configured folders, so the
    // argument cannot point the copy or the start anywhere else. No parameters.
    AtualizarEIniciar(sistema, tela, {.programa = plataforma::NomeDoArquivo(arquivo)});
    return 0;
}

int AbrirJanelaDoLancador(const ContextoDoModo& contexto, const std::wstring& parametro) {
    const plataforma::Servicos& sistema = contexto.sistema;
    const std::unique_ptr<plataforma::Aplicacao> aplicacao = contexto.criarAplicacao();
    JanelaDoLancador janela(*aplicacao, sistema);
    // Not quoted again: an argument with blanks reaches the modules as several arguments.
    if (!parametro.empty()) janela.parametros = L" " + parametro;
    // Once the window is painted: made ready before, the reading thread slows the first paint.
    aplicacao->Executar(janela.Janela(), [&tempo = sistema.tempo] { tempo.PrepararLeituras(); });
    return 0;
}
