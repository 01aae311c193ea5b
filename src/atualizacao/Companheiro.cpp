/*
 * Builds the program lists for a launch, for the night run and for what that run keeps current,
 * all in order and with the companion after the modules. The last list extends the night list, so
 * a change to one carries into the other.
 */
#include "atualizacao/Companheiro.h"

#include <algorithm>

#include "config/Catalogo.h"

namespace {

// Keeps the first position of a repeated name; names match exactly, letter case included.
void AcrescentarUmaVez(std::vector<std::wstring>& programas, const std::wstring& programa) {
    if (std::ranges::find(programas, programa) == programas.end()) programas.push_back(programa);
}

}  // namespace

bool TrazCompanheiro(std::wstring_view programa) { return programa == config::kProgramaQuimbo; }

std::vector<std::wstring> ProgramasDoInicio(const std::wstring& modulo, bool roteadorRest) {
    std::vector<std::wstring> programas{modulo};
    if (roteadorRest) programas.push_back(std::wstring(config::kCompanheiroQuimbo));
    return programas;
}

std::vector<std::wstring> ProgramasDaNoite(const config::AjustesEfetivos& ajustes) {
    std::vector<std::wstring> programas;
    for (const config::BotaoModulo& entrada : ajustes.modulos.valor) AcrescentarUmaVez(programas, entrada.programa);
    if (ajustes.roteadorRest.valor) AcrescentarUmaVez(programas, std::wstring(config::kCompanheiroQuimbo));
    return programas;
}

std::vector<std::wstring> ProgramasMantidos(const config::AjustesEfetivos& ajustes) {
    std::vector<std::wstring> programas = ProgramasDaNoite(ajustes);
    // With only Quimbo.exe configured and the router off, the night list has one name and this one
    // two.
    if (std::ranges::any_of(programas, TrazCompanheiro))
        AcrescentarUmaVez(programas, std::wstring(config::kCompanheiroQuimbo));
    return programas;
}
