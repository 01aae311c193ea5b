// The text of a look, carried in the executable as a resource of type "ESTILO" named after
// the look (NomeDoRecursoDeEstilo).
#pragma once

#include <optional>
#include <string>

namespace plataforma::win32 {

// The look's text, or nothing when the executable does not carry it.
std::optional<std::string> RecursoDeEstilo(const std::wstring& nome);

}  // namespace plataforma::win32
