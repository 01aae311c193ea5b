// The running program and the programs it starts, through Win32.
#pragma once

#include "platform/Processos.h"

namespace plataforma::win32 {

class ProcessosWin32 : public Processos {
public:
    std::wstring PastaDoExecutavel() override;
    std::wstring CaminhoDoExecutavel() override;
    Falha IniciarPrograma(const std::wstring& linhaDeComando) override;
    std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho) override;
    void CalarAvisosDoSistema() override;
};

}  // namespace plataforma::win32
