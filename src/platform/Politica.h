// The launcher's Group Policy values, as the system stores them: under
// Software\Policies\Tessel\Zarpar of the machine (HKLM) and of the user (HKCU). This is only
// the reading; which value wins and what a value means is decided above the platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plataforma {

inline constexpr wchar_t kChaveDePolitica[] = L"Software\\Policies\\Tessel\\Zarpar";

enum class EscopoDePolitica { Maquina, Usuario };

// One value as read, its type kept: the reader decides whether the type is the one it wants.
struct ValorDePolitica {
    enum class Tipo {
        Texto,            // REG_SZ
        TextoExpansivel,  // REG_EXPAND_SZ, read unexpanded
        Numero,           // REG_DWORD
        Lista,            // REG_MULTI_SZ
        Outro,            // any other type
    };
    Tipo tipo = Tipo::Outro;
    std::wstring texto;                // Texto and TextoExpansivel
    std::uint32_t numero = 0;          // Numero
    std::vector<std::wstring> lista;   // Lista: its strings in order; an empty string ends it
};

}  // namespace plataforma
