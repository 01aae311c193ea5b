// Where the launcher's events go: the system's Application log. Which events there are, and
// what their messages say, is the program's own (eventos/Eventos.h): the writer only files
// the record it is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plataforma {

enum class NivelDoEvento { Informacao, Aviso, Erro };

// One record of the Application log.
struct RegistroDeEvento {
    std::wstring fonte;  // the event source the log files it under
    NivelDoEvento nivel = NivelDoEvento::Informacao;
    std::uint32_t codigo = 0;  // the message's 32-bit code in the program's message table
    std::vector<std::wstring> insercoes;  // %2, %3, ...: %1 is the session, which the writer adds
};

class RegistroDeEventos {
public:
    // Writes the record to the Application log under its source, with the user the process
    // runs as and, as insert %1, its session. Never throws and never waits long: a record
    // that cannot be written is lost and the caller goes on.
    virtual void RegistrarEvento(const RegistroDeEvento& registro) = 0;

protected:
    ~RegistroDeEventos() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
