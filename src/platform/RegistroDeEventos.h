// Where the launcher's events go: the system's Application log.
#pragma once

#include "platform/Eventos.h"

namespace plataforma {

class RegistroDeEventos {
public:
    // Writes the event to the Application log under the source "Tessel", with the user the
    // process runs as and, as insert %1, its session. Never throws and never waits long: an
    // event that cannot be written is lost and the caller goes on.
    virtual void RegistrarEvento(const Evento& evento) = 0;

protected:
    ~RegistroDeEventos() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
