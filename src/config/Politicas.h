// The launcher's effective settings: for each setting on its own, the machine's Group Policy
// value, else the user's, else config.txt's line, else its default. Read afresh on every use,
// as config.txt is, and each value knows where it came from. A policy value of the wrong type
// or out of range is ignored (the setting falls back) and kept in the list of ignored values,
// which the night run and the configuration window report and a launch never does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/EntradasConfig.h"
#include "platform/Politica.h"
#include "platform/PoliticasDoRegistro.h"
#include "platform/Arquivos.h"
#include "platform/Processos.h"

namespace config {

// Where the launcher's policy values are, below the machine's (HKLM) and the user's (HKCU) root.
inline constexpr wchar_t kChaveDePolitica[] = L"Software\\Policies\\Tessel\\Zarpar";

enum class Ajuste {
    PastaLocal,             // line 1
    PastaServidor,          // line 2
    ConexaoRemota,          // line 3
    RoteadorRest,           // line 4
    Modulos,                // the module entries
    IniciarSemServidor,     // policy only
    EsperaPeloServidor,     // policy only, seconds
    DesativarConfiguracao,  // policy only: no "Configurar"
    EditoresConfiaveis,     // policy only, the machine's: read by the publisher check
};

// What registry type a policy value must have.
enum class FormaDaPolitica {
    Texto,   // REG_SZ or REG_EXPAND_SZ, kept unexpanded
    Numero,  // REG_DWORD within [minimo, maximo]
    Lista,   // REG_MULTI_SZ
};

struct DefinicaoDePolitica {
    Ajuste ajuste;
    std::wstring_view nome;  // the value's name under kChaveDePolitica
    FormaDaPolitica forma;
    std::uint32_t minimo = 0, maximo = 0, padrao = 0;  // Numero only
    bool soDaMaquina = false;  // a user's value of this name is not looked at
};

// Every policy value the launcher knows: the one list the templates are checked against.
std::span<const DefinicaoDePolitica> TabelaDePoliticas();
const DefinicaoDePolitica& DefinicaoDe(Ajuste ajuste);

enum class Origem { Padrao, Arquivo, PoliticaDoUsuario, PoliticaDaMaquina };
// "PoliticaDaMaquina", ... for scripts, and the Portuguese wording.
std::wstring_view CodigoDaOrigem(Origem origem);
std::wstring_view DescricaoDaOrigem(Origem origem);
inline bool DaPolitica(Origem origem) {
    return origem == Origem::PoliticaDaMaquina || origem == Origem::PoliticaDoUsuario;
}

template <typename T>
struct Definido {
    T valor{};
    Origem origem = Origem::Padrao;
};

struct PoliticaIgnorada {
    std::wstring nome;
    plataforma::EscopoDePolitica escopo;
    std::wstring motivo;  // in Portuguese, for the administrator
};
// "máquina" or "usuário".
std::wstring_view NomeDoEscopo(plataforma::EscopoDePolitica escopo);

// A Modulos value: one string per entry, "Olvar.exe" or "Olvar.exe=Vendas e Estoque" (the
// caption after the first "=", spaces around key and caption trimmed). Empty strings are
// skipped; the rest are entry slots as config.txt's are: only the first kSlotsDoLancador are
// read, and a key that names no module of the catalogue names nothing.
struct ModulosDaPolitica {
    std::vector<BotaoModulo> modulos;
    std::vector<SelecaoLida> selecoes;  // the catalogue row and caption of each module, for the window
    std::vector<std::wstring> recusas;  // why an entry was passed over, one per entry
};
ModulosDaPolitica LerModulosDaPolitica(const std::vector<std::wstring>& lista);

struct AjustesEfetivos {
    Definido<std::wstring> pastaLocal, pastaServidor;  // as written: variables unexpanded
    Definido<bool> conexaoRemota, roteadorRest;
    // Every module entry found, in order: the window gives buttons to the first kBotoesModulo.
    Definido<std::vector<BotaoModulo>> modulos;
    std::vector<SelecaoLida> selecoesDaPolitica;  // the same, by catalogue row, when a policy holds them
    Definido<bool> iniciarSemServidor, desativarConfiguracao;
    Definido<std::uint32_t> esperaPeloServidor;
    // config.txt is missing and the settings need it (a folder or the modules come from it).
    bool arquivoAusente = false;
    std::vector<PoliticaIgnorada> ignoradas;
};

// The settings that policies hold, the others at their defaults.
AjustesEfetivos LerPoliticas(plataforma::PoliticasDoRegistro& politicas);

// The settings as every reader uses them. config.txt is read only when a setting of it is
// not held by a policy; it is needed only for the folders and the modules. Throws
// plataforma::ErroES when config.txt is there and cannot be read.
AjustesEfetivos LerAjustes(plataforma::PoliticasDoRegistro& politicas, plataforma::Arquivos& arquivos,
                           plataforma::Processos& processos);

// The same in two steps, for a reader that keeps what the policies said when config.txt cannot
// be read: ajustes as LerPoliticas gave them, completed from config.txt as LerAjustes does.
void CompletarComConfig(plataforma::Arquivos& arquivos, plataforma::Processos& processos, AjustesEfetivos& ajustes);

}  // namespace config
