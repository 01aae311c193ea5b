// One record of the Windows Application log as the platform's event writer
// (Sistema::RegistrarEvento) writes it. Which events there are, and what their messages say,
// is the program's own (eventos/Eventos.h): the writer only files what it is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plataforma {

enum class NivelDoEvento { Informacao, Aviso, Erro };

struct RegistroDeEvento {
    std::wstring fonte;  // the event source the log files it under
    NivelDoEvento nivel = NivelDoEvento::Informacao;
    std::uint32_t codigo = 0;  // the message's 32-bit code in the program's message table
    std::vector<std::wstring> insercoes;  // %2, %3, ...: %1 is the session, which the writer adds
};

}  // namespace plataforma
