// Policy values as the registry gives them, for arranging SistemaMemoria's policies.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Politica.h"

namespace valores_de_politica {

using Tipo = plataforma::ValorDePolitica::Tipo;

// Each builder sets the type tag and the one field that goes with it; the other fields keep their
// defaults. Texto also takes the tag, so a string can be stored under a type other than
// Tipo::Texto.
inline plataforma::ValorDePolitica Texto(std::wstring texto, Tipo tipo = Tipo::Texto) {
    plataforma::ValorDePolitica valor;
    valor.tipo = tipo;
    valor.texto = std::move(texto);
    return valor;
}
inline plataforma::ValorDePolitica Numero(std::uint32_t numero) {
    plataforma::ValorDePolitica valor;
    valor.tipo = Tipo::Numero;
    valor.numero = numero;
    return valor;
}
inline plataforma::ValorDePolitica Lista(std::vector<std::wstring> lista) {
    plataforma::ValorDePolitica valor;
    valor.tipo = Tipo::Lista;
    valor.lista = std::move(lista);
    return valor;
}

}  // namespace valores_de_politica
