// How long every mode waits for the server folder, and what a launch does when it does not answer.
#pragma once

#include <chrono>

#include "config/Politicas.h"

struct AcessoAoServidor {
    std::chrono::seconds espera{15};  // in all, for every read of the server folder of a launch
    bool iniciarSemServidor = false;  // an unreachable server starts the local copy, if any
};

// The policy values EsperaPeloServidor (1 to 300 s) and IniciarSemServidor (0 or 1) as the
// settings' table read them: one of a wrong type or out of range counts as not set.
inline AcessoAoServidor AcessoDosAjustes(const config::AjustesEfetivos& ajustes) {
    return {.espera = std::chrono::seconds(ajustes.esperaPeloServidor.valor),
            .iniciarSemServidor = ajustes.iniciarSemServidor.valor};
}
