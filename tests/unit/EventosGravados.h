// The events an in-memory event log recorded, read back from the records its writer was given
// (the ID is the message code's low 16 bits), in a form tests compare and print.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "eventos/Eventos.h"
#include "platform/headless/RegistroDeEventosMemoria.h"

namespace eventos {
inline void PrintTo(IdDoEvento id, std::ostream* os) { *os << static_cast<int>(id); }
}  // namespace eventos

inline std::vector<eventos::Evento> Eventos(const plataforma::RegistroDeEventosMemoria& registro) {
    std::vector<eventos::Evento> lidos;
    for (const plataforma::RegistroDeEvento& r : registro.eventos)
        lidos.push_back({static_cast<eventos::IdDoEvento>(r.codigo & 0xFFFF), r.insercoes});
    return lidos;
}

using EventoGravado = std::pair<eventos::IdDoEvento, std::vector<std::wstring>>;

inline std::vector<EventoGravado> Gravados(const plataforma::RegistroDeEventosMemoria& registro) {
    std::vector<EventoGravado> gravados;
    for (const eventos::Evento& e : Eventos(registro)) gravados.emplace_back(e.id, e.insercoes);
    return gravados;
}
