// Group Policy values from the registry (PoliticaWin32.cpp).
#pragma once

#include "platform/PoliticasDoRegistro.h"

namespace plataforma::win32 {

class PoliticasDoRegistroWin32 : public PoliticasDoRegistro {
public:
    std::optional<ValorDePolitica> LerPolitica(EscopoDePolitica escopo, const std::wstring& chave,
                                               const std::wstring& nome) override;
};

}  // namespace plataforma::win32
