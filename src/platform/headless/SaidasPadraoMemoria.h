// The standard streams, kept as text for tests to read.
#pragma once

#include <string>

#include "platform/SaidasPadrao.h"

namespace plataforma {

class SaidasPadraoMemoria : public SaidasPadrao {
public:
    std::wstring erroPadrao;   // all that was written to standard error
    std::wstring saidaPadrao;  // all that was written to standard output

    void EscreverErroPadrao(std::wstring_view texto) override { erroPadrao += texto; }
    void EscreverSaidaPadrao(std::wstring_view texto) override { saidaPadrao += texto; }
};

}  // namespace plataforma
