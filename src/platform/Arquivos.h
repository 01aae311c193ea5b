// Files and folders as the launcher reads, writes and copies them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assinatura.h"
#include "platform/Falha.h"

namespace plataforma {

// What a file's directory entry tells of it, read without opening the file.
struct DadosDoArquivo {
    std::uint64_t escrita = 0;  // last-write time in 100-ns steps since 1601-01-01 00:00 UTC
    std::uint64_t tamanho = 0;  // in bytes
};

// A file opened for reading.
class FonteBytes {
public:
    virtual ~FonteBytes() = default;
    // Reads up to n bytes into destino; returns 0 only at the end. Throws ErroES.
    virtual std::size_t Ler(char* destino, std::size_t n) = 0;
};

// A file the status report reads through one handle: first its bytes, then its signature.
class ArquivoEmExame : public FonteBytes {
public:
    // Verifies the signature of the file through the same handle, from its first byte,
    // whatever was read before (the system hashes the file for itself).
    virtual Assinatura Verificar() = 0;
};

// How a copy ended: the failure of the step that failed, none on success.
struct ResultadoCopia {
    Falha falha;
    // It failed because the source changed while it was read: a new version was put in its
    // place, or it was written to.
    bool origemMudou = false;
    // Where a running destino was set aside on success; empty when it was not.
    std::wstring postaDeLado{};
    // It was given up because the source gave nothing for PacienciaDaCopia::parada.
    bool abandonada = false;
    // The new copy's signature, when the caller asked for it to be checked before it took
    // destino's place; recusada when the caller refused it (then nothing was placed).
    std::optional<Assinatura> assinatura{};
    bool recusada = false;
    // The file placed, when its signature was checked and accepted: held by the handle that
    // checked it and renamed it into place, unchanged since the check, until this goes.
    std::unique_ptr<ProgramaRetido> retido{};
    explicit operator bool() const { return !falha; }
};

// Decides, on the signature of a complete new copy, whether it may take the old one's place.
using AceitarAssinatura = std::function<bool(const Assinatura&)>;

// Progress of a copy: bytes copied so far and the whole size.
using ProgressoCopia = std::function<void(std::uint64_t copiados, std::uint64_t total)>;

// How long a copy waits for a source that stops answering midway (a server gone silent), and
// what the caller does meanwhile. A copy whose bytes have not moved for parada is given up
// like a failed one (abandonada, a failure of kind Rede); zero waits for ever.
struct PacienciaDaCopia {
    std::chrono::milliseconds parada{0};
    // Called at least every kAtenderDuranteACopia while the copy waits for the source.
    std::function<void()> enquantoEspera{};
};
inline constexpr std::chrono::milliseconds kAtenderDuranteACopia{100};

class Arquivos {
public:
    // True only for an existing file; a folder is not a file.
    virtual bool ArquivoExiste(const std::wstring& caminho) = 0;

    // True only for an existing folder; a file is not a folder.
    virtual bool PastaExiste(const std::wstring& pasta) = 0;

    // Opens a file for reading while others may only read it. Throws ErroES.
    virtual std::unique_ptr<FonteBytes> AbrirLeitura(const std::wstring& caminho) = 0;

    // Opens a file for the status report without following a link at its end (a link, like a
    // folder, is refused). Others may read it meanwhile, and rename or delete it, so that a
    // launch can still set it aside or replace it; nobody may write to it while it is open.
    // Throws ErroES.
    virtual std::unique_ptr<ArquivoEmExame> AbrirParaExame(const std::wstring& caminho) = 0;

    // Replaces the whole file with bytes: writes a new file beside it, then swaps it in
    // atomically; the file keeps its access list and its attributes. Where no file can be
    // created beside it but the file itself exists and is writable, rewrites it in place
    // instead. A read-only file is refused. Throws ErroES; the previous file is intact after a
    // failure, and no temporary file is left behind (those of an earlier save that was killed
    // are removed).
    virtual void GravarAtomico(const std::wstring& caminho, std::string_view bytes) = 0;

    // Last-write time and size of a file, from its directory entry: the file is not opened, so
    // no reader or running program stands in the way. Throws ErroES when it cannot be read.
    virtual DadosDoArquivo LerDados(const std::wstring& caminho) = 0;

    // Copies origem to destino through a temporary file in destino's folder that then replaces
    // destino atomically; destino keeps origem's last-write time. origem is read while others
    // may read it and rename or delete it: a new version renamed over it meanwhile, or any
    // change to it, fails the copy, with origemMudou set. With sobrescrever false it fails
    // when destino exists. A destino that is a running program is renamed aside first, to
    // "<destino>.~<16 hex digits>.old", and keeps running from there. On any failure the
    // result carries the failure, destino is as it was and no temporary file is left behind.
    // progresso, when set, hears how far the copy has come, from (0, total) to (total, total),
    // on the calling thread. A source that stops answering is waited for as paciencia says.
    // aceitar, when set, is asked once the new copy is complete, with its signature verified
    // through a handle on the temporary file through which it is then renamed into place and
    // held (the result's retido), and while which nobody may write to it: when it refuses,
    // nothing is placed and the result says recusada, with a failure. It may be called on
    // another thread, and after a copy given up has returned: it owns what it uses.
    virtual ResultadoCopia CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                         bool sobrescrever, const ProgressoCopia& progresso = {},
                                         const PacienciaDaCopia& paciencia = {},
                                         const AceitarAssinatura& aceitar = {}) = 0;

    // Removes, beside arquivo, what its copies left: temporary files of a copy cut short and
    // old copies set aside. What cannot be removed yet (a program still running, a copy still
    // being written) stays, without a word. One look at the folder when there is nothing.
    // Returns how many it removed.
    virtual std::size_t RemoverSobras(const std::wstring& arquivo) = 0;

    // The file names of the copies of arquivo set aside ("<name>.~<16 hex digits>.old") that
    // are still in use, so that no clean-up can remove them yet. Nothing is removed or kept
    // open.
    virtual std::vector<std::wstring> AfastadasEmUso(const std::wstring& arquivo) = 0;

protected:
    ~Arquivos() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
