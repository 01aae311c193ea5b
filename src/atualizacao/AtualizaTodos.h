// "Zarpar.exe /atualizar": the night run that refreshes the local copy of every configured
// module, so that nobody waits for a copy in the morning. It starts nothing and shows nothing;
// what failed goes to standard error and the exit code says how it went.
#pragma once

#include "atualizacao/CodigosDeSaida.h"
#include "platform/Servicos.h"

// Refreshes every configured module and, with the REST router on, its companion; returns one
// of the exit codes of CodigosDeSaida.h. With an administrator's rights it first judges the
// installation (JulgarInstalacao) and refreshes nothing from one that others may change.
int AtualizarTodos(const plataforma::Servicos& sistema);
