// "Zarpar.exe /atualizar": the night run that refreshes the local copy of every configured
// module, so that nobody waits for a copy in the morning. It starts nothing and shows nothing;
// what failed goes to standard error and the exit code says how it went.
#pragma once

#include <string>
#include <vector>

#include "atualizacao/CodigosDeSaida.h"
#include "config/LeitorLinhas.h"
#include "platform/Sistema.h"

// The whole first argument that asks for the refresh, compared exactly.
inline constexpr wchar_t kArgumentoAtualizar[] = L"/atualizar";

// The programs of the module entries that follow the switch lines, as the launcher window
// finds them in its nine entry slots, each once and in order. Throws plataforma::ErroES.
std::vector<std::wstring> ModulosConfigurados(config::LeitorLinhas& config);

// What the night run and the status report read of config.txt: the folder lines as typed,
// and the programs to keep current: the module entries (ModulosConfigurados), then the REST
// router's companion when its switch is on.
struct ConfigDaAtualizacao {
    std::wstring linhaLocal, linhaServidor;
    std::vector<std::wstring> programas;
};
// Throws plataforma::ErroES when config.txt cannot be read.
ConfigDaAtualizacao LerConfigDaAtualizacao(plataforma::Sistema& sistema);

// Refreshes every configured module and, with the REST router on, its companion; returns one
// of the exit codes of CodigosDeSaida.h.
int AtualizarTodos(plataforma::Sistema& sistema);
