// UTF-8, the encoding of error messages (std::exception::what), to the program's UTF-16 text.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace plataforma {

// Invalid sequences become U+FFFD.
std::wstring DeUtf8(std::string_view bytes);

// The message of an error, ready to be shown.
inline std::wstring MensagemDe(const std::exception& erro) { return DeUtf8(erro.what()); }

}  // namespace plataforma
