// The event log as a list, in the order the events were written.
#pragma once

#include <vector>

#include "platform/RegistroDeEventos.h"

namespace plataforma {

class RegistroDeEventosMemoria : public RegistroDeEventos {
public:
    std::vector<RegistroDeEvento> eventos;  // every record written, in order

    void RegistrarEvento(const RegistroDeEvento& registro) override { eventos.push_back(registro); }
};

}  // namespace plataforma
