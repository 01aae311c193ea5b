// Turns the calling thread's last Win32 error into a readable message.
#pragma once

#include <string>

#include "platform/Sistema.h"

namespace plataforma::win32 {

// The system's text for an error code, without FormatMessage's trailing CR LF.
std::string MensagemDoSistema(unsigned long codigo);

// An ErroES whose message is "<oque>: <system's text for GetLastError()>".
ErroES ErroDoSistema(const std::string& oque);

// UTF-16 to UTF-8, for messages that carry a path.
std::string Utf8(const std::wstring& texto);

}  // namespace plataforma::win32
