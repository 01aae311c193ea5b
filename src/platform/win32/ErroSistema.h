// Win32 error codes as the rest of the program sees them: readable messages, and the portable
// kind of failure each code stands for.
#pragma once

#include <string>

#include "platform/Falha.h"

namespace plataforma::win32 {

// The system's text for an error code, without FormatMessage's trailing CR LF.
std::string MensagemDoSistema(unsigned long codigo);

// The portable kind of a Win32 error code: the one place where codes become kinds. 0 is no
// failure; a code not known here is Outra.
TipoDeFalha TipoDoCodigo(unsigned long codigo);

// The kind, the code and the system's text of a Win32 error code.
Falha FalhaDoSistema(unsigned long codigo);

// An ErroES whose message is "<oque>: <system's text for codigo>", carrying the failure. Read the code with
// GetLastError() right after the call that failed, before anything else runs: building a
// message, closing a handle or removing a file may all overwrite it.
ErroES ErroDoSistema(unsigned long codigo, const std::string& oque);

// The same for GetLastError(), read before anything else happens. Only for fixed texts: a
// message composed in the argument would be built, and could overwrite the code, before
// the code is read.
ErroES ErroDoSistema(const char* oque);
ErroES ErroDoSistema(const std::string& oque) = delete;

}  // namespace plataforma::win32
