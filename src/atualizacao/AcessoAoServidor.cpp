// How long to wait for the server, read from Group Policy on every use.
#include "atualizacao/AtualizaEInicia.h"

namespace {

// The number a policy value holds, machine first, when it lies within [minimo, maximo].
std::optional<std::uint32_t> Numero(plataforma::Sistema& sistema, const wchar_t* nome, std::uint32_t minimo,
                                    std::uint32_t maximo) {
    using plataforma::EscopoDePolitica;
    for (const EscopoDePolitica escopo : {EscopoDePolitica::Maquina, EscopoDePolitica::Usuario}) {
        const auto valor = sistema.LerPolitica(escopo, nome);
        if (valor && valor->tipo == plataforma::ValorDePolitica::Tipo::Numero && valor->numero >= minimo &&
            valor->numero <= maximo)
            return valor->numero;
    }
    return std::nullopt;
}

}  // namespace

AcessoAoServidor LerAcessoAoServidor(plataforma::Sistema& sistema) {
    AcessoAoServidor acesso;
    if (const auto segundos = Numero(sistema, L"EsperaPeloServidor", 1, 300))
        acesso.espera = std::chrono::seconds(*segundos);
    if (const auto iniciar = Numero(sistema, L"IniciarSemServidor", 0, 1)) acesso.iniciarSemServidor = *iniciar == 1;
    return acesso;
}
