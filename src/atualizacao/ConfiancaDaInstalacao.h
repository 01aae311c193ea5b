// Whether what a run with an administrator's rights takes from the launcher's own folder (the
// folder itself, config.txt, the running program) can only have been written by the system
// and the administrators. The night task runs as SYSTEM: a config.txt that any user may
// rewrite would have it copy a file of that user's choice into a folder of their choice, and a
// program, or a DLL put beside it, that any user may replace would run with those rights.
#pragma once

#include <memory>
#include <string>

#include "platform/DescritoresDeSeguranca.h"
#include "platform/Processos.h"

struct InstalacaoJulgada {
    // Why it must not be used, naming what failed, as the night run and the report say it;
    // empty when it may.
    std::wstring recusa;
    // The launcher's folder as it was judged, held until what is in it has been used.
    std::unique_ptr<plataforma::PastaAberta> pasta;
};

// Judges the launcher's folder, its config.txt and the running program, in that order, each
// opened without following a link at its end. One is refused when it is a link, when its owner
// is anybody but the system or the administrators (an owner may always rewrite the list), or
// when its access list lets anybody else write or append to it, delete it, change its list or
// its owner, or (the folder) delete what is in it; and when its list cannot be read.
// comDireitos: the process runs with an administrator's rights, so that its own account (the
// system, or an elevated administrator) counts as theirs. A config.txt that is not there is not
// judged: the folder's list says who could put one there.
InstalacaoJulgada JulgarInstalacao(plataforma::Processos& processos, plataforma::DescritoresDeSeguranca& descritores,
                                   bool comDireitos);
