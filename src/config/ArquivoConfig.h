// config.txt: where it lies, how its switch lines are understood, and how it is written.
// Line 1 local folder, line 2 server folder, line 3 remote-connection switch, line 4
// REST-router switch, then module entries of two lines each (key, caption).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/LeitorLinhas.h"
#include "platform/Arquivos.h"
#include "platform/Processos.h"

namespace config {

// Full path of config.txt: always beside the running executable, never anywhere else.
std::wstring CaminhoConfig(plataforma::Processos& processos);

// Opens config.txt for reading. Throws plataforma::ErroES.
LeitorLinhas AbrirConfig(plataforma::Arquivos& arquivos, plataforma::Processos& processos);

// The launcher's reading of a switch line: on only for exactly "TRUE".
bool ChaveLigadaNoLancador(const std::wstring& linha);

struct ChavesDoLancador {
    bool conexaoRemota = false;
    bool roteadorRest = false;
};

// Lines 1 to 4 as the launcher reads them: the folders passed over (they are update-and-
// launch's business), each switch on only for exactly "TRUE". Throws plataforma::ErroES.
ChavesDoLancador LerChavesDoLancador(LeitorLinhas& config);

// The configuration window's reading: "True"/"False" in any letter case, or a decimal number
// as the user writes it, with an optional sign and the user's decimal separator (zero is off,
// any other number on). Nothing for any other text, hexadecimal and exponents included.
std::optional<bool> ChaveLigadaNaConfiguracao(const std::wstring& linha,
                                              wchar_t separadorDecimal);

struct EntradaModulo {
    std::wstring chave;
    std::wstring legenda;
};

struct Configuracao {
    std::wstring pastaLocal;
    std::wstring pastaServidor;
    bool conexaoRemota = false;
    bool roteadorRest = false;
    std::vector<EntradaModulo> entradas;
    // Written as they are in place of a switch or of the entries: config.txt's own lines for
    // the settings a Group Policy holds, which the configuration window leaves alone.
    std::optional<std::wstring> linhaConexaoRemota, linhaRoteadorRest;
    std::optional<std::vector<std::wstring>> linhasDasEntradas;
};

// Every line of config.txt, in order, as read. Throws plataforma::ErroES.
std::vector<std::wstring> LerTodasAsLinhas(LeitorLinhas& config);

// The file's exact bytes: ANSI code page, CR LF after every line, no byte-order mark.
std::string SerializarConfig(const Configuracao& configuracao);

// Replaces config.txt with configuracao. Throws plataforma::ErroES with a message for the user;
// after a failure the previous file is intact.
void GravarConfig(plataforma::Arquivos& arquivos, plataforma::Processos& processos,
                  const Configuracao& configuracao);

}  // namespace config
