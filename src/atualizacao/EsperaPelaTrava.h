// One copier per module and machine: launchers that find the same local program stale at the
// same time take turns through a lock file beside it. The one that holds the lock copies and
// records its progress there; the others show that progress as their own until the lock is
// free, then find the copy done. A lock that cannot be used, or whose holder seems stuck or
// records what no copy of the module could, never keeps anyone waiting for long: the
// launcher then copies on its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Arquivos.h"
#include "platform/Tempo.h"
#include "platform/Travas.h"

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
    // The longest between two looks at a held lock, which read its holder's record. A holder
    // that lets go wakes its waiters at once wherever the lock's folder tells of its changes;
    // elsewhere they find it free at their next look.
    std::chrono::milliseconds pausa{50};
    // The holder records its progress at most this often (and always its first and last).
    std::chrono::milliseconds anotarACada{200};
};

// The longest a waiting launcher goes without letting its window run.
inline constexpr std::chrono::milliseconds kAtenderACada{100};

// What a launcher that waits for another's copy knows, and what it does meanwhile.
struct QuemEspera {
    // The size of the server's copy, when it could be read: a holder copies that file, so a
    // record of another total is impossible. A record whose copied part passes its total
    // always is.
    std::optional<std::uint64_t> tamanho;
    // Hears the holder's records as they change.
    plataforma::ProgressoCopia progresso;
    // Called at least every kAtenderACada while waiting, by the waiting loop's own clock: a
    // window lets its pending messages run, so it paints and answers even when the holder
    // records nothing for a long while.
    std::function<void()> enquantoEspera;
};

struct TravaEsperada {
    // Null when the lock cannot be used or its holder was given up (stuck, or its record
    // impossible): the caller then goes on without it.
    std::unique_ptr<plataforma::TravaDeArquivo> trava;
    bool esperou = false;  // it waited for another launcher that held it
};

// Takes the update lock whose file is caminhoDaTrava, waiting while another holds it.
TravaEsperada EsperarATrava(plataforma::Travas& travas, plataforma::Tempo& tempo, const std::wstring& caminhoDaTrava,
                            const QuemEspera& espera, const PrazosDaTrava& prazos);

// The progress of the holder's own copy: passed on to progresso, and recorded in the lock
// (when there is one) as often as prazos allow.
plataforma::ProgressoCopia AnotandoNaTrava(plataforma::Tempo& tempo, plataforma::TravaDeArquivo* trava,
                                           plataforma::ProgressoCopia progresso,
                                           const PrazosDaTrava& prazos);
