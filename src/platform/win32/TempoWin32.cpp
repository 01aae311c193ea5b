#include "platform/win32/TempoWin32.h"

#include <windows.h>

#include "platform/Arquivos.h"
#include "platform/Prazo.h"

namespace plataforma::win32 {

std::chrono::milliseconds TempoWin32::Relogio() {
    return std::chrono::milliseconds(GetTickCount64());
}

void TempoWin32::Pausar(std::chrono::milliseconds duracao) {
    Sleep(static_cast<DWORD>(duracao.count()));
}

bool TempoWin32::ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                          const std::function<void()>& enquantoEspera) {
    return LinhasDoProcesso().Executar(
        std::move(trabalho), {.prazo = prazo, .atenderACada = kAtenderDuranteACopia, .enquantoEspera = enquantoEspera});
}

void TempoWin32::PrepararLeituras() { LinhasDoProcesso().Preparar(); }

}  // namespace plataforma::win32
