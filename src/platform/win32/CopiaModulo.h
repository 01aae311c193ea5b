// The copy of a module from the server folder over the local copy: the program's own loop
// over large blocks, through a new file that replaces the local copy only when it is
// complete, durable and equal to a server copy that did not change meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Arquivos.h"

namespace plataforma::win32 {

// Bytes read and written per step of the copy loop. Measured under Wine on 256 MiB: blocks of
// 64 to 128 KiB copy fastest (the block stays in the processor's cache between the read and
// the write); from 256 KiB up the loop gets slower and its times spread.
inline constexpr std::size_t kBlocoDeCopia = 128 * 1024;

// The copy is flushed to disk every so many bytes, not only at the end: the disk works along
// with the copy, the progress shown is the work still to do, and the last flush is short.
// Measured under Wine on 256 MiB, flushing every 16 to 64 MiB costs nothing over one flush.
inline constexpr std::uint64_t kDescargaACada = 32u << 20;

// The whole copy; see Arquivos::CopiarArquivo for the contract. With a patience, the copy runs on
// one of the process's deadline threads (Prazo.h), so that a source that stops answering can be
// given up: its read is cancelled where Windows can, and the thread is otherwise left behind,
// never to put its copy in place.
ResultadoCopia CopiarModulo(const std::wstring& origem, const std::wstring& destino,
                            bool sobrescrever, const ProgressoCopia& progresso,
                            const PacienciaDaCopia& paciencia = {},
                            const AceitarAssinatura& aceitar = {});

}  // namespace plataforma::win32
