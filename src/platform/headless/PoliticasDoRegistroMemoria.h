// Policy values as tests set them, of the machine and of the user.
#pragma once

#include <map>
#include <string>

#include "platform/PoliticasDoRegistro.h"
#include "platform/headless/MenorSemCaixa.h"

namespace plataforma {

class PoliticasDoRegistroMemoria : public PoliticasDoRegistro {
public:
    // Values by name, compared without regard to case as the registry does, whatever key is
    // read.
    std::map<std::wstring, ValorDePolitica, MenorSemCaixa> politicasDaMaquina, politicasDoUsuario;

    std::optional<ValorDePolitica> LerPolitica(EscopoDePolitica escopo, const std::wstring& /*chave*/,
                                               const std::wstring& nome) override {
        const auto& valores = escopo == EscopoDePolitica::Maquina ? politicasDaMaquina : politicasDoUsuario;
        const auto achado = valores.find(nome);
        if (achado == valores.end()) return std::nullopt;
        return achado->second;
    }
};

}  // namespace plataforma
