// What only Windows gives a program's entry: the process made safe to load DLLs, its services,
// its whole command line as typed, and a message box that needs no window of the program's.
// The entry itself stays portable.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Servicos.h"

namespace plataforma::win32 {

// Shows aviso in a message box of its own, over every window; returns once it is dismissed.
using MostrarErro = std::function<void(const std::wstring& aviso)>;

// Loads later DLLs from the system folder only, makes the system's services and runs corpo
// with them, the process's command line and the message box; returns what corpo returns.
int ExecutarProcesso(const std::function<int(std::wstring_view linhaDeComando, const Servicos& servicos,
                                             const MostrarErro& mostrarErro)>& corpo);

}  // namespace plataforma::win32
