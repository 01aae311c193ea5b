// The event log as a list, in the order the events were written.
#pragma once

#include <vector>

#include "platform/RegistroDeEventos.h"

namespace plataforma {

class RegistroDeEventosMemoria : public RegistroDeEventos {
public:
    std::vector<Evento> eventos;  // every event written, in order

    void RegistrarEvento(const Evento& evento) override { eventos.push_back(evento); }
};

}  // namespace plataforma
