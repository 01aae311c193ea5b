// The bytes ZarparSenha.exe reads from standard input, as text. A byte order mark tells the
// encoding: UTF-8, or UTF-16 in either byte order (what Windows PowerShell 5 writes to a
// file). Without one, the bytes are UTF-8 when they are valid UTF-8, else the ANSI code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace senha {

// True once the first bytes of standard input hold the end of its first line: an LF byte,
// or in UTF-16 an LF code unit (two bytes).
bool TemFimDaPrimeiraLinha(std::string_view bytes);

// The first line of standard input, its CR and LF removed; nullopt when its UTF-16 is not
// well-formed (an odd number of bytes, an unpaired surrogate).
std::optional<std::wstring> PrimeiraLinha(std::string_view bytes);

}  // namespace senha
