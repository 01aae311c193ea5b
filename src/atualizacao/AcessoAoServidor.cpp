// How long to wait for the server, read from Group Policy on every use.
#include "atualizacao/AtualizaEInicia.h"
#include "config/Politicas.h"

AcessoAoServidor LerAcessoAoServidor(plataforma::Sistema& sistema) {
    // The settings' one table: a value of a wrong type or out of range counts as not set.
    const config::AjustesEfetivos politicas = config::LerPoliticas(sistema);
    return AcessoAoServidor{.espera = std::chrono::seconds(politicas.esperaPeloServidor.valor),
                            .iniciarSemServidor = politicas.iniciarSemServidor.valor};
}
