#include "estado/ComandoEstado.h"

#include "atualizacao/CodigosDeSaida.h"
#include "estado/Estado.h"
#include "estado/FormatosDoEstado.h"

namespace estado {

int ExecutarEstado(plataforma::Sistema& sistema, std::span<const std::wstring> opcoes) {
    bool csv = false;
    for (const std::wstring& opcao : opcoes) {
        if (opcao != kOpcaoCsv) {
            sistema.EscreverErroPadrao(L"Opção desconhecida: " + opcao + L". Use " + kArgumentoEstado + L" ou " +
                                       kArgumentoEstado + L" " + kOpcaoCsv +
                                       L" (Zarpar.exe /? mostra as opções).\r\n");
            return kSaidaErroInesperado;
        }
        csv = true;
    }
    const EstadoDaMaquina estado = LerEstado(sistema);
    if (csv && !estado.problema.empty()) sistema.EscreverErroPadrao(estado.problema + L"\r\n");
    // One write: a console shows it whole, a pipe gets it in one piece.
    sistema.EscreverSaidaPadrao(csv ? CsvDoEstado(estado) : TextoDoEstado(estado));
    return estado.saida;
}

}  // namespace estado
