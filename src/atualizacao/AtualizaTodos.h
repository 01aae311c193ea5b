// "Zarpar.exe /atualizar": the night run that refreshes the local copy of every configured
// module, so that nobody waits for a copy in the morning. It starts nothing and shows nothing;
// what failed goes to standard error and the exit code says how it went.
#pragma once

#include <string>
#include <vector>

#include "atualizacao/CodigosDeSaida.h"
#include "config/Politicas.h"
#include "platform/Sistema.h"

// What the night run and the status report read of the settings: the folders as written,
// and the programs to keep current: the module entries, each once and in order, then the REST
// router's companion when its switch is on. ajustes says where each came from.
struct ConfigDaAtualizacao {
    config::AjustesEfetivos ajustes;
    std::wstring linhaLocal, linhaServidor;
    std::vector<std::wstring> programas;
};
// Throws plataforma::ErroES when config.txt cannot be read; a config.txt that is missing and
// needed is ajustes.arquivoAusente.
ConfigDaAtualizacao LerConfigDaAtualizacao(plataforma::Sistema& sistema);

// Refreshes every configured module and, with the REST router on, its companion; returns one
// of the exit codes of CodigosDeSaida.h. With an administrator's rights it first judges the
// installation (JulgarInstalacao) and refreshes nothing from one that others may change.
int AtualizarTodos(plataforma::Sistema& sistema);
