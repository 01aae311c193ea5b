#include "platform/win32/TravasWin32.h"

#include "platform/win32/TravaDeAtualizacao.h"

namespace plataforma::win32 {

TentativaDeTrava TravasWin32::TentarTravar(const std::wstring& caminhoDaTrava) {
    return win32::TentarTravar(caminhoDaTrava);
}

std::unique_ptr<VigiaDeTrava> TravasWin32::VigiarTrava(const std::wstring& caminhoDaTrava) {
    return win32::VigiarTrava(caminhoDaTrava);
}

}  // namespace plataforma::win32
