// Writes one event through the launcher's writer, so that a test can start it under Wine's
// event log tracing and read what reached ReportEventW:
//   EscritorDeEvento.exe ID [INSERT...]
#include <cwchar>

#include "eventos/Eventos.h"
#include "platform/win32/RegistroDeEventosWin32.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    eventos::Evento evento{static_cast<eventos::IdDoEvento>(std::wcstol(argv[1], nullptr, 10)), {}};
    for (int i = 2; i < argc; ++i) evento.insercoes.emplace_back(argv[i]);
    plataforma::win32::RegistroDeEventosWin32 registro;
    eventos::Registrar(registro, evento);
    return 0;
}
