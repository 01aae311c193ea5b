// The events an in-memory event log recorded, in a form tests compare and print.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/RegistroDeEventosMemoria.h"

namespace plataforma {
inline void PrintTo(IdDoEvento id, std::ostream* os) { *os << static_cast<int>(id); }
}  // namespace plataforma

using EventoGravado = std::pair<plataforma::IdDoEvento, std::vector<std::wstring>>;

inline std::vector<EventoGravado> Gravados(const plataforma::RegistroDeEventosMemoria& registro) {
    std::vector<EventoGravado> gravados;
    for (const plataforma::Evento& e : registro.eventos) gravados.emplace_back(e.id, e.insercoes);
    return gravados;
}
