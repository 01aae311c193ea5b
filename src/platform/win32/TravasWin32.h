// The update lock through Win32 (TravasWin32.cpp, over TravaDeAtualizacao.h).
#pragma once

#include "platform/Travas.h"

namespace plataforma::win32 {

class TravasWin32 : public Travas {
public:
    TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) override;
    std::unique_ptr<VigiaDeTrava> VigiarTrava(const std::wstring& caminhoDaTrava) override;
};

}  // namespace plataforma::win32
