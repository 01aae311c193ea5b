// The one guard at each entry from outside (a program's main, an installer's custom action):
// whatever escapes is reported once and becomes a defined result; nothing passes on into
// Windows or the installer.
#pragma once

#include <functional>
#include <string>

#include "CodigosDeSaida.h"
#include "platform/Sistema.h"

// Runs the program and returns its result. When an exception escapes it, avisar hears the
// error's own text (empty when it has none) and the result is codigoDeFalha; an avisar that
// fails in turn changes nothing.
int ExecutarComGuarda(const std::function<int()>& programa, int codigoDeFalha,
                      const std::function<void(const std::wstring& detalhe)>& avisar) noexcept;

// Zarpar.exe's guard around the mode it runs. A mode without a window may run with nobody at
// the screen (a scheduled task, as SYSTEM): what escapes it is one line on sistema's standard
// error and nothing waits for a click. A windowed mode shows it through mostrar, a message
// box. The result is then kSaidaErroInesperado.
int ExecutarZarparComGuarda(bool semJanela, const std::function<int()>& programa,
                            plataforma::Sistema& sistema,
                            const std::function<void(const std::wstring& aviso)>& mostrar) noexcept;

// What Zarpar.exe shows when the guard caught something.
std::wstring AvisoDeErroInesperado(const std::wstring& detalhe);
