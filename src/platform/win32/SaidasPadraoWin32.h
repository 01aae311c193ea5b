// The standard streams through Win32 (SaidasPadraoWin32.cpp; EscreverSaidaPadrao in
// EstadoWin32.cpp).
#pragma once

#include "platform/SaidasPadrao.h"

namespace plataforma::win32 {

class SaidasPadraoWin32 : public SaidasPadrao {
public:
    void EscreverErroPadrao(std::wstring_view texto) override;
    void EscreverSaidaPadrao(std::wstring_view texto) override;
};

}  // namespace plataforma::win32
