// Conversion between the program's UTF-16 text and the system's ANSI code page, used only
// where a stored format demands it (config.txt). Characters the code page cannot hold become
// its default character; bytes that are not valid in it never stop the conversion.
#pragma once

#include <string>
#include <string_view>

namespace plataforma {

std::wstring DeAnsi(std::string_view bytes);
std::string ParaAnsi(std::wstring_view texto);

// Whether the ANSI code page stores the text unchanged: no character lost to the default
// character or to a look-alike.
inline bool CabeNaPaginaAnsi(std::wstring_view texto) { return DeAnsi(ParaAnsi(texto)) == texto; }

}  // namespace plataforma
