// The environment through Win32 (AmbienteWin32.cpp; VariavelDaMaquina in PoliticaWin32.cpp).
#pragma once

#include "platform/Ambiente.h"

namespace plataforma::win32 {

class AmbienteWin32 : public Ambiente {
public:
    std::wstring ExpandirVariaveis(const std::wstring& texto) override;
    std::wstring NomeDoUsuario() override;
    std::wstring PastaDoPerfil() override;
    std::wstring VariavelDaMaquina(const std::wstring& nome) override;
    wchar_t SeparadorDecimal() override;
};

}  // namespace plataforma::win32
