// Zarpar.exe's guard at its entry: the generic guard (platform/Guarda.h) with the exit code
// and the words of an unexpected error, said where the mode can say it.
#pragma once

#include <functional>
#include <string>

#include "atualizacao/CodigosDeSaida.h"
#include "platform/Guarda.h"
#include "platform/SaidasPadrao.h"

// Zarpar.exe's guard around the mode it runs. A mode without a window may run with nobody at
// the screen (a scheduled task, as SYSTEM): what escapes it is one line on the standard
// error and nothing waits for a click. A windowed mode shows it through mostrar, a message
// box. The result is then kSaidaErroInesperado.
int ExecutarZarparComGuarda(bool semJanela, const std::function<int()>& programa,
                            plataforma::SaidasPadrao& saidas,
                            const std::function<void(const std::wstring& aviso)>& mostrar) noexcept;

// What Zarpar.exe shows when the guard caught something.
std::wstring AvisoDeErroInesperado(const std::wstring& detalhe);
