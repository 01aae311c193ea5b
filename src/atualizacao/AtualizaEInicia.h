// Update-and-launch: the local copy of a module made the server's version (AtualizarModulo),
// checked against the trusted publishers when that check is on, and started, with its events.
// It works on any program file name and needs no window: what it has to tell the person at
// the screen goes through AvisosDoLancamento.
#pragma once

#include <optional>
#include <string>

#include "atualizacao/AvisosDoLancamento.h"
#include "platform/Servicos.h"

struct PedidoDeLancamento {
    std::wstring programa;    // the module's file name
    std::wstring parametros{};  // what follows its path on the command line, blank first
    // The REST router's switch as the launcher window's last refresh read it, which its buttons
    // were made from; none for a launch that takes it from its own reading of the settings.
    std::optional<bool> roteadorRest{};
};

// Reads the settings once (PrepararAtualizacao), makes the local copy of the module equal to
// the server's and starts it, followed by the parameter string; with the REST router on the
// companion starts too. Every failure of the files is reported through avisos or leads to
// starting the local copy as it is; only what avisos itself throws reaches the caller. An
// unreachable server folder starts nothing and says so, unless IniciarSemServidor and there
// is a local copy to start.
void AtualizarEIniciar(const plataforma::Servicos& sistema, AvisosDoLancamento& avisos,
                       const PedidoDeLancamento& pedido);
