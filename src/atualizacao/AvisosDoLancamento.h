// What update-and-launch has to tell the person at the screen, and when it lets a window
// answer: the launcher window and the direct launch's screen each implement it.
#pragma once

#include <cstdint>
#include <string>

class AvisosDoLancamento {
public:
    virtual ~AvisosDoLancamento() = default;
    // The plain message dialog; returns once it is dismissed.
    virtual void Mensagem(const std::wstring& texto) = 0;
    // How far the copy of a program (its file name) has come, from 0 to total.
    virtual void Progresso(const std::wstring& programa, std::uint64_t copiados,
                           std::uint64_t total) = 0;
    // Called at least every kAtenderACada while another launcher's copy is waited for, also
    // when it records nothing: a window lets its pending messages run.
    virtual void EnquantoEspera() {}
    // The server folder has not answered at once: from now on it is being waited for.
    virtual void ProcurandoServidor() {}
};
