/*
 * Picks a mode from the first command-line argument and runs it inside the entry guard. Lookup,
 * the windowless test and dispatch read the same constant table, so a switch added as a row
 * reaches them all.
 */
#include "entrada/Opcoes.h"

#include <algorithm>
#include <array>
#include <vector>

#include "entrada/GuardaDeEntrada.h"
#include "entrada/LinhaComando.h"

namespace {

constexpr std::array kOpcoes{
    Opcao{.palavra = kArgumentoAtualizar, .mostraJanela = false, .executar = RodarAtualizacaoNoturna},
    Opcao{.palavra = kArgumentoEstado, .mostraJanela = false, .executar = RelatarEstado},
    Opcao{.palavra = kArgumentoAjuda, .mostraJanela = false, .executar = MostrarAjuda},
};

}  // namespace

std::span<const Opcao> TabelaDeOpcoes() { return kOpcoes; }

const Opcao* OpcaoDe(std::wstring_view primeiroArgumento) {
    const auto linha = std::ranges::find(kOpcoes, primeiroArgumento, &Opcao::palavra);
    // The pointer goes into the constant table, so it stays valid for the whole run. An empty
    // argument matches no row, since each word there has characters.
    return linha != kOpcoes.end() ? &*linha : nullptr;
}

bool ModoSemJanela(std::wstring_view primeiroArgumento) {
    const Opcao* opcao = OpcaoDe(primeiroArgumento);
    return opcao != nullptr && !opcao->mostraJanela;
}

int ExecutarZarpar(std::wstring_view linhaDeComando, const FabricaAplicacao& criarAplicacao,
                   const plataforma::Servicos& sistema,
                   const std::function<void(const std::wstring& aviso)>& mostrarErro) {
    const std::vector<std::wstring> argumentos = Argumentos(linhaDeComando);
    const std::wstring primeiro = argumentos.empty() ? std::wstring() : argumentos.front();
    const Opcao* opcao = OpcaoDe(primeiro);
    const bool semJanela = ModoSemJanela(primeiro);
    if (semJanela) sistema.processos.CalarAvisosDoSistema();
    const ContextoDoModo contexto{sistema, criarAplicacao};
    return ExecutarZarparComGuarda(
        semJanela,
        [&] {
            // A row was found, so there is at least one argument and subspan(1) is in range: for
            // "/estado /csv" the handler gets just "/csv".
            if (opcao != nullptr) return opcao->executar(contexto, std::span(argumentos).subspan(1));
            if (!primeiro.empty() && sistema.arquivos.ArquivoExiste(primeiro)) return LancarDireto(contexto, primeiro);
            return AbrirJanelaDoLancador(contexto, primeiro);
        },
        sistema.saidas, mostrarErro);
}
