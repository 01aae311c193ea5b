// The one way files are replaced: a new file written beside the destination under a fresh
// name, created new and never through a link, marked for deletion until it is in place (a
// killed process leaves nothing behind), flushed, given what the caller's policy keeps of the
// old file, then renamed over it. The caller streams the content through the open handle.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/Substituicao.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

// How long a sharing violation or an access denied is waited out (antivirus scanners open
// new files for a moment) before it counts as a failure.
inline constexpr unsigned kEsperaPorTravaMs = 1000;

// Runs tentar, which returns the system's error code (0 on success), again after short and
// growing pauses while it fails with a brief lock, for about kEsperaPorTravaMs in all.
DWORD RepetirEnquantoTravado(const std::function<DWORD()>& tentar);

// Writes all of bytes at the file's current position. The system's error code, 0 on success.
DWORD EscreverTudo(HANDLE arquivo, std::string_view bytes);

// A path near or beyond MAX_PATH made absolute and given the "\\?\" prefix that lifts the
// limit, so that the temporary name beside it, 22 characters longer, works too; shorter
// paths as they are.
std::wstring CaminhoEstendido(const std::wstring& caminho);

// A new name for a temporary file beside destino: "<destino>.~<16 hex digits>.tmp", the digits
// from the system's random generator, so that no two processes or workstations pick the same.
// Empty when the generator is not available.
std::wstring NomeTemporarioPara(const std::wstring& destino);
// A new name to set destino aside under, drawn the same way: "<destino>.~<16 hex digits>.old".
std::wstring NomeAfastadoPara(const std::wstring& destino);

// True when `nome` (a file name, no folder) is a temporary file of `alvo` (also a file name):
// "<alvo>.~<hex digits>.tmp", letters in any case. Older versions named them after the
// process id in hex, which this takes too.
bool EhTemporarioDe(const std::wstring& nome, const std::wstring& alvo);
// True when `nome` is `alvo` set aside: "<alvo>.~<hex digits>.old", letters in any case.
bool EhAfastadoDe(const std::wstring& nome, const std::wstring& alvo);

// Removes what replaces of arquivo left beside it: temporary files of a replace that was cut
// short (power cut, or an older version killed half-way) and old copies set aside. Each is
// opened without following a link, checked to be a plain file under one name, and has its
// read-only attribute cleared and is deleted through that handle, never by name. One still
// being written is shared with nobody, and a set-aside program still running cannot be
// deleted: those stay, silently, as does anything that fails the check. Returns how many
// were removed.
std::size_t RemoverSobras(const std::wstring& arquivo);

// Renames destino aside, under a name from sortear (drawn again while the name drawn is
// taken: nothing is overwritten), then runs colocar, which puts the new file at destino. When
// colocar fails, the set-aside file gets its name back. The system's error code of the step
// that failed, 0 when the new file is in place; then afastadoComo, when given, receives the
// name destino was set aside under.
DWORD ColocarAfastando(const std::wstring& destino, const std::function<DWORD()>& colocar,
                       const std::function<std::wstring(const std::wstring&)>& sortear =
                           NomeAfastadoPara,
                       std::wstring* afastadoComo = nullptr);

// One replace of one file. Criar, then write through get(), then Colocar; whatever was not
// put in place is gone when the object is.
class SubstituicaoDeArquivo {
public:
    SubstituicaoDeArquivo(const std::wstring& destino, const PoliticaDeSubstituicao& politica);
    SubstituicaoDeArquivo(const SubstituicaoDeArquivo&) = delete;
    SubstituicaoDeArquivo& operator=(const SubstituicaoDeArquivo&) = delete;
    ~SubstituicaoDeArquivo();

    // Refuses what the policy refuses (a reparse point, a folder: ERROR_CANT_ACCESS_FILE and
    // ERROR_ACCESS_DENIED; an existing file not to be replaced: ERROR_FILE_EXISTS; a read-only
    // one to be kept: ERROR_ACCESS_DENIED), removes what earlier replaces left (RemoverSobras)
    // and creates the new file, waiting out brief locks. The system's error code, 0 when get() is ready to write.
    DWORD Criar();
    HANDLE get() const { return arquivo_.get(); }
    // The new file's path while it is not in place.
    const std::wstring& Caminho() const { return caminho_; }

    // Once the content is written: flushes the new file and gives it what the policy keeps of
    // the old one, then lets the writing handle go and opens the file again, still under its
    // temporary name, for reading and renaming only, shared with readers alone and without
    // following a link. From then on nobody may write to it, while a program can still be
    // started from it (Windows starts none that an open handle may write to). What was opened
    // must be the file that was written. For policies that keep nothing of the old file. The
    // system's error code, 0 when get() holds it so.
    DWORD Reter();
    // Flushes the new file, gives it what the policy keeps of the old one, and renames it to
    // the destination, waiting out brief locks; where the policy says so, a destination in
    // use is set aside at once (ColocarAfastando). The system's error code, 0 when done; on
    // failure the destination is as it was.
    DWORD Colocar();
    // Where Colocar set the old destination aside; empty when it did not.
    const std::wstring& Afastado() const { return afastado_; }
    // The handle of the file in place, for the caller to hold; no handle before Colocar.
    DonoArquivo Levar();

private:
    friend DWORD SubstituirArquivo(const std::wstring&, const PoliticaDeSubstituicao&,
                                   std::string_view);

    DWORD Planejar(PlanoDeSubstituicao& plano) const;
    DWORD Preparar();
    bool MarcarParaApagar(bool apagar);

    std::wstring destino_;
    PoliticaDeSubstituicao politica_;
    DonoArquivo arquivo_;
    std::wstring caminho_;  // the new file's, once created
    std::wstring afastado_;
    PlanoDeSubstituicao plano_;  // as Preparar found the destination
    bool preparado_ = false;
    bool recusada_ = false;
    bool marcado_ = false;
    bool colocado_ = false;
};

// The whole replace for content at hand. Where the policy allows and no file can be made
// beside it, an existing destination is rewritten in place, its old content put back should
// that fail half-way. The system's error code, 0 when done.
DWORD SubstituirArquivo(const std::wstring& destino, const PoliticaDeSubstituicao& politica,
                        std::string_view bytes);

}  // namespace plataforma::win32
