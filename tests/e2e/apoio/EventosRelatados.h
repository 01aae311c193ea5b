// The events a program reported, read from Wine's trace: Wine's event log keeps nothing, but
// its ReportEventW says the type and the message's code on advapi's fixme channel, then each
// string on the eventlog channel (at trace, warn or err, by type), one line each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// WINEDEBUG for a run whose events a test reads.
inline constexpr char kDepuracaoDosEventos[] = "-all,+eventlog,fixme+advapi";

struct EventoRelatado {
    unsigned tipo = 0;          // EVENTLOG_INFORMATION_TYPE 4, WARNING 2, ERROR 1
    std::uint32_t codigo = 0;   // the message's code, severity bits included
    std::vector<std::string> textos;  // UTF-8: the session first, then the inserts
    unsigned Id() const { return codigo & 0xFFFF; }
};

// Every event reported in a run's output, in order.
std::vector<EventoRelatado> EventosRelatados(const std::string& saida);

}  // namespace e2e
