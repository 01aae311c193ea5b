#include "atualizacao/Companheiro.h"

#include <algorithm>

#include "config/Catalogo.h"

namespace {

void AcrescentarUmaVez(std::vector<std::wstring>& programas, std::wstring_view programa) {
    if (std::ranges::find(programas, programa) == programas.end()) programas.emplace_back(programa);
}

}  // namespace

bool TrazCompanheiro(std::wstring_view programa) { return programa == config::kProgramaQuimbo; }

std::vector<std::wstring> ProgramasDoInicio(const std::wstring& modulo, bool roteadorRest) {
    std::vector<std::wstring> programas{modulo};
    if (roteadorRest) programas.emplace_back(config::kCompanheiroQuimbo);
    return programas;
}

std::vector<std::wstring> ProgramasDaNoite(const config::AjustesEfetivos& ajustes) {
    std::vector<std::wstring> programas;
    for (const config::BotaoModulo& entrada : ajustes.modulos.valor) AcrescentarUmaVez(programas, entrada.programa);
    if (ajustes.roteadorRest.valor) AcrescentarUmaVez(programas, config::kCompanheiroQuimbo);
    return programas;
}

std::vector<std::wstring> ProgramasMantidos(const config::AjustesEfetivos& ajustes) {
    std::vector<std::wstring> programas = ProgramasDaNoite(ajustes);
    if (std::ranges::any_of(programas, [](const std::wstring& p) { return TrazCompanheiro(p); }))
        AcrescentarUmaVez(programas, config::kCompanheiroQuimbo);
    return programas;
}
