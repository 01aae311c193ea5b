// Group Policy values, read from where the system stores them.
#pragma once

#include <optional>
#include <string>

#include "platform/Politica.h"

namespace plataforma {

class PoliticasDoRegistro {
public:
    // The value `nome` of the policy key `chave` (Software\Policies\...) in that scope,
    // read afresh each time and never expanded; nullopt when the key or the value is not there
    // or cannot be read.
    virtual std::optional<ValorDePolitica> LerPolitica(EscopoDePolitica escopo, const std::wstring& chave,
                                                       const std::wstring& nome) = 0;

protected:
    ~PoliticasDoRegistro() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
