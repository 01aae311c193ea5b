// What the launcher may truncate or delete in a folder that others may write to: only a file
// it opened without following links and then looked at through that very handle.
#pragma once

#include <cstdint>

#include "platform/Substituicao.h"

namespace plataforma {

// A plain file under one name, as its open handle reports it: neither a folder nor a reparse
// point (a link, a junction), and no second name (a hard link) under which it is somebody
// else's file too.
constexpr bool ArquivoComumDeUmNome(std::uint32_t atributos, std::uint32_t nomes) {
    return (atributos & (atributo::kPasta | atributo::kLigacao)) == 0 && nomes == 1;
}

}  // namespace plataforma
