// The running program itself and the programs it starts.
#pragma once

#include <memory>
#include <string>

#include "platform/Assinatura.h"
#include "platform/Falha.h"

namespace plataforma {

class Processos {
public:
    // Folder of the running executable, ending with a backslash.
    virtual std::wstring PastaDoExecutavel() = 0;
    // Full path of the running executable, as it was started.
    virtual std::wstring CaminhoDoExecutavel() = 0;

    // Starts a program from a command line, in its normal window state, without waiting.
    // Returns why it could not be started; none when it was.
    virtual Falha IniciarPrograma(const std::wstring& linhaDeComando) = 0;

    // Opens a program file for reading while others may only read it (a start included): it
    // can be neither written, renamed nor deleted until the result goes. Throws ErroES.
    virtual std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho) = 0;

    // Keeps the system's own prompts away from this process for the rest of its life (a drive
    // that is not ready, a file it cannot open, a crash report): with nobody at the screen
    // they would hold it until someone clicks.
    virtual void CalarAvisosDoSistema() = 0;

protected:
    ~Processos() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
