#include "config/EntradasConfig.h"

#include <iterator>
#include <utility>

#include "config/ArquivoConfig.h"

namespace config {

std::vector<BotaoModulo> LerEntradasDoLancador(LeitorLinhas& config) {
    std::vector<BotaoModulo> botoes;
    for (int slot = 0; slot < kSlotsDoLancador; ++slot) {
        std::wstring linha = config.LerLinha();
        if (EmBranco(linha)) continue;
        std::optional<BotaoModulo> botao;
        for (const ModuloDoCatalogo* modulo : CadeiaDoLancador()) {
            if (!modulo->Reconhece(linha)) continue;
            const std::wstring programa = modulo->ProgramaPara(linha);
            linha = config.LerLinha();
            botao = BotaoModulo{programa, modulo->LegendaPara(linha)};
        }
        if (botao) botoes.push_back(std::move(*botao));
    }
    return botoes;
}

void LerParaAConfiguracao(LeitorLinhas& config, wchar_t separadorDecimal,
                          LeituraDaConfiguracao& lido) {
    lido.pastaLocal = config.LerLinha();
    lido.pastaServidor = config.LerLinha();
    lido.conexaoRemota = ChaveLigadaNaConfiguracao(config.LerLinha(), separadorDecimal);
    lido.roteadorRest = ChaveLigadaNaConfiguracao(config.LerLinha(), separadorDecimal);
    lido.cabecalhoLido = true;

    for (int slot = 0; slot < kSlotsDaConfiguracao; ++slot) {
        std::wstring linha = config.LerLinha();
        // A line that names no module uses up the slot and reads no caption line.
        for (const ModuloDoCatalogo* modulo : CadeiaDaConfiguracao()) {
            if (!modulo->Reconhece(linha)) continue;
            linha = config.LerLinha();
            lido.selecoes.push_back({modulo, linha});
        }
    }
}

}  // namespace config
