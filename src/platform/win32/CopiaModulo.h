// The copy of a module from the server folder over the local copy: the program's own loop
// over large blocks, through a temporary file that replaces the local copy only when it is
// complete, durable and equal to a server copy that did not change meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Sistema.h"

namespace plataforma::win32 {

// Bytes read and written per step of the copy loop. Measured under Wine on 256 MiB: blocks of
// 64 to 128 KiB copy fastest (the block stays in the processor's cache between the read and
// the write); from 256 KiB up the loop gets slower and its times spread.
inline constexpr std::size_t kBlocoDeCopia = 128 * 1024;

// The copy is flushed to disk every so many bytes, not only at the end: the disk works along
// with the copy, the progress shown is the work still to do, and the last flush is short.
// Measured under Wine on 256 MiB, flushing every 16 to 64 MiB costs nothing over one flush.
inline constexpr std::uint64_t kDescargaACada = 32u << 20;

// How long a sharing violation or an access denied is waited out (antivirus scanners open
// new files for a moment) before it counts as a failure.
inline constexpr unsigned kEsperaPorTravaMs = 1000;

// The whole copy; see Sistema::CopiarArquivo for the contract.
bool CopiarModulo(const std::wstring& origem, const std::wstring& destino, bool sobrescrever,
                  const ProgressoCopia& progresso);

// A path near or beyond MAX_PATH made absolute and given the "\\?\" prefix that lifts the
// limit, so that the temporary name beside it, 22 characters longer, works too; shorter
// paths as they are.
std::wstring CaminhoEstendido(const std::wstring& caminho);

// A new name for a temporary file beside destino: "<destino>.~<16 hex digits>.tmp", the digits
// from the system's random generator, so that no two processes or workstations pick the same.
// Empty when the generator is not available.
std::wstring NomeTemporarioDeCopia(const std::wstring& destino);

// True when `nome` (a file name, no folder) is a temporary file of the module `modulo` (also
// a file name): "<modulo>.~<hex digits>.tmp", letters in any case. Older versions named them
// after the process id in hex, which this takes too.
bool EhTemporarioDe(const std::wstring& nome, const std::wstring& modulo);

// Removes the temporary files of destino that a copy left behind (killed, power cut). A copy
// that is still running holds its file open without sharing it, and its file stays.
void RemoverTemporariosAbandonados(const std::wstring& destino);

}  // namespace plataforma::win32
