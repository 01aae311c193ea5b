// Programs' version resources through Win32 (EventosWin32.cpp).
#pragma once

#include "platform/RecursosDeVersao.h"

namespace plataforma::win32 {

class RecursosDeVersaoWin32 : public RecursosDeVersao {
public:
    std::wstring VersaoDoArquivo(const std::wstring& caminho) override;
};

}  // namespace plataforma::win32
