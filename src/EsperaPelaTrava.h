// One copier per module and machine: launchers that find the same local program stale at the
// same time take turns through a lock file beside it. The one that holds the lock copies and
// records its progress there; the others show that progress as their own until the lock is
// free, then find the copy done. A lock that cannot be used, or whose holder seems stuck,
// never keeps anyone waiting for long: the launcher then copies on its own.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/Sistema.h"

// The lock file of a local program is the program's path followed by this.
inline constexpr wchar_t kSufixoDaTrava[] = L".~trava";

struct PrazosDaTrava {
    // A holder whose record has not changed for this long is given up. While its copy moves
    // the record changes every anotarACada; its longest silences are a flush of 32 MiB to a
    // slow disk, a slow server's answer before the first block, and putting the copy in place.
    std::chrono::milliseconds parada{30'000};
    // Nobody waits longer than this in all, even for a holder that still moves: a 256 MiB
    // module from a server that gives 512 KiB/s takes under nine minutes.
    std::chrono::milliseconds limite{600'000};
    // Between two looks at a held lock.
    std::chrono::milliseconds pausa{50};
    // The holder records its progress at most this often (and always its first and last).
    std::chrono::milliseconds anotarACada{200};
};

// Takes the update lock whose file is caminhoDaTrava, waiting while another holds it; the
// holder's records go to progresso as they change. Null when the lock cannot be used or its
// holder was given up: the caller then goes on without it.
std::unique_ptr<plataforma::TravaDeArquivo> EsperarATrava(plataforma::Sistema& sistema,
                                                          const std::wstring& caminhoDaTrava,
                                                          const plataforma::ProgressoCopia& progresso,
                                                          const PrazosDaTrava& prazos);

// The progress of the holder's own copy: passed on to progresso, and recorded in the lock
// (when there is one) as often as prazos allow.
plataforma::ProgressoCopia AnotandoNaTrava(plataforma::Sistema& sistema,
                                           plataforma::TravaDeArquivo* trava,
                                           plataforma::ProgressoCopia progresso,
                                           const PrazosDaTrava& prazos);
