// The clock, pauses and calls under a deadline, through Win32.
#pragma once

#include "platform/Tempo.h"

namespace plataforma::win32 {

class TempoWin32 : public Tempo {
public:
    std::chrono::milliseconds Relogio() override;
    void Pausar(std::chrono::milliseconds duracao) override;
    bool ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                  const std::function<void()>& enquantoEspera) override;
    void PrepararLeituras() override;
};

}  // namespace plataforma::win32
