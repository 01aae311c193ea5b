// Files, processes and the session of the operating system, as the launcher uses them.
// The Win32 backend talks to Windows; the headless backend keeps an in-memory
// file system that tests arrange and inspect.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assinatura.h"
#include "platform/Eventos.h"
#include "platform/Falha.h"
#include "platform/Politica.h"
#include "platform/Seguranca.h"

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

// How far a copy has come, as its copier records it for others: 0 of 0 before it starts.
struct AndamentoDaCopia {
    std::uint64_t copiados = 0, total = 0;
    bool operator==(const AndamentoDaCopia&) const = default;
};

// A held update lock of a local file: while it lives, no other process of the machine gets
// the same lock. It is given up when the owner is destroyed, or when the process ends.
class TravaDeArquivo {
public:
    virtual ~TravaDeArquivo() = default;
    // Records how far the holder's copy has come, for those who wait to read; a record that
    // cannot be written is left out.
    virtual void Anotar(AndamentoDaCopia andamento) = 0;
};

// What one attempt to take an update lock found.
struct TentativaDeTrava {
    enum class Situacao {
        Obtida,        // trava holds it
        Ocupada,       // another holds it; andamento is what it last recorded
        Inutilizavel,  // it cannot be taken at all (a folder in its place, no rights)
    };
    Situacao situacao = Situacao::Inutilizavel;
    std::unique_ptr<TravaDeArquivo> trava;
    AndamentoDaCopia andamento;
};

// Watches the folder of an update lock for a file's name coming or going there: most often
// the lock's own file, gone with its holder.
class VigiaDeTrava {
public:
    virtual ~VigiaDeTrava() = default;
    // Returns once a name in the folder has changed since the watch began or since the last
    // return, or once duracao has passed. Where the folder tells nothing of its changes (some
    // network shares), it only lets duracao pass.
    virtual void Aguardar(std::chrono::milliseconds duracao) = 0;
};

class Sistema {
public:
    virtual ~Sistema() = default;

    // Folder of the running executable, ending with a backslash.
    virtual std::wstring PastaDoExecutavel() = 0;
    // Full path of the running executable, as it was started.
    virtual std::wstring CaminhoDoExecutavel() = 0;

    // True only for an existing file; a folder is not a file.
    virtual bool ArquivoExiste(const std::wstring& caminho) = 0;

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

    // Runs trabalho where a call that stalls (a lookup on a server that stopped answering)
    // cannot hold the caller, waiting for it at most prazo and calling enquantoEspera at least
    // every kAtenderDuranteACopia meanwhile. True when it ended in time (what it threw is
    // thrown here); false when it did not, and then it is left to end alone: trabalho must
    // own or share all it touches (see Prazo.h).
    virtual bool ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                          const std::function<void()>& enquantoEspera) = 0;
    // Makes ready, and waits a moment for, what ComPrazo runs its calls on (a thread that must
    // have begun before the loader gets busy), so that the first read spends none of its
    // deadline on it. Each mode calls it before its first read; the launcher window once it
    // is on the screen, not before, since it would slow the window's first paint.
    virtual void PrepararLeituras() = 0;

    // The text with every %NAME% of a defined environment variable replaced by its value; an
    // undefined one, and the whole text when it cannot be expanded, stay as typed.
    virtual std::wstring ExpandirVariaveis(const std::wstring& texto) = 0;

    // What a machine policy's folders take their variables from instead of the environment,
    // which the user can set. The name of the account the process runs as, from its token;
    // empty when it cannot be read.
    virtual std::wstring NomeDoUsuario() = 0;
    // That account's profile folder as the system records it, without a final backslash;
    // empty when it has none or it cannot be read.
    virtual std::wstring PastaDoPerfil() = 0;
    // A variable of the machine's own environment, the values of HKLM\SYSTEM\CurrentControlSet
    // \Control\Session Manager\Environment, as stored: a variable it names is not expanded.
    // Empty when it is not there, cannot be read, or is too long for any folder (1,024
    // characters or more).
    virtual std::wstring VariavelDaMaquina(const std::wstring& nome) = 0;

    // True only for an existing folder; a file is not a folder.
    virtual bool PastaExiste(const std::wstring& pasta) = 0;

    // Creates one folder, its parent existing, with an access list of its own that gives full
    // control to the user the process runs as, the local system account and the local
    // Administrators group and to nobody else, inherited by all that is put in it and none
    // taken from the parent. False when it cannot be created (already there included).
    virtual bool CriarPastaPrivada(const std::wstring& pasta) = 0;

    // Opens the folder that the path names without following a link at its end: a junction or
    // a symbolic link is opened itself and says so. Null when there is no such folder (a file is
    // none, unless it is a link). Throws ErroES when it is there and cannot be opened.
    virtual std::unique_ptr<PastaAberta> AbrirPasta(const std::wstring& pasta) = 0;

    // Opens the file that the path names as AbrirPasta opens a folder, and holds it the same
    // way while the result lives: a link at its end is opened itself and says so. Null when
    // there is no such file (a folder is none). Throws ErroES when it is there and cannot be
    // opened.
    virtual std::unique_ptr<PastaAberta> AbrirArquivoSemSeguir(const std::wstring& arquivo) = 0;

    // Whether the process runs with an administrator's rights: as the local system account, or
    // with the Administrators group enabled in its token (elevated). False when that cannot be
    // told.
    virtual bool ComDireitosDeAdministrador() = 0;

    // Removes, beside arquivo, what its copies left: temporary files of a copy cut short and
    // old copies set aside. What cannot be removed yet (a program still running, a copy still
    // being written) stays, without a word. One look at the folder when there is nothing.
    // Returns how many it removed.
    virtual std::size_t RemoverSobras(const std::wstring& arquivo) = 0;

    // Tries once, without waiting for a holder, to take the update lock that the file
    // caminhoDaTrava stands for. A lock file that nobody holds (left by a power cut) is taken
    // over; the file goes away when its holder lets it go or ends.
    virtual TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) = 0;
    // Starts to watch the folder of the lock file caminhoDaTrava, so that a launcher that
    // waits for the lock wakes when its holder lets go, not at its next look. Never fails.
    virtual std::unique_ptr<VigiaDeTrava> VigiarTrava(const std::wstring& caminhoDaTrava) = 0;

    // A clock that only moves forward, from an arbitrary start.
    virtual std::chrono::milliseconds Relogio() = 0;

    // Returns after duracao has passed.
    virtual void Pausar(std::chrono::milliseconds duracao) = 0;

    // Writes text (UTF-8) to the process's standard error, whatever handle it was given;
    // nothing happens when there is none.
    virtual void EscreverErroPadrao(std::wstring_view texto) = 0;

    // Writes text where whoever started the process from a command line reads it: to standard
    // output as UTF-8 when it is a file or a pipe, else to the console of the process that
    // started this one, as UTF-16, so that any code page shows it; nowhere when there is
    // neither.
    virtual void EscreverSaidaPadrao(std::wstring_view texto) = 0;

    // Whether the process runs in a network logon, as a remote shell does: such a session has
    // no credentials to present to a second machine, so a share on another server is closed
    // to it.
    virtual bool SessaoDeRede() = 0;

    // The file names of the copies of arquivo set aside ("<name>.~<16 hex digits>.old") that
    // are still in use, so that no clean-up can remove them yet. Nothing is removed or kept
    // open.
    virtual std::vector<std::wstring> AfastadasEmUso(const std::wstring& arquivo) = 0;

    // Keeps the system's own prompts away from this process for the rest of its life (a drive
    // that is not ready, a file it cannot open, a crash report): with nobody at the screen
    // they would hold it until someone clicks.
    virtual void CalarAvisosDoSistema() = 0;

    // Starts a program from a command line, in its normal window state, without waiting.
    // Returns why it could not be started; none when it was.
    virtual Falha IniciarPrograma(const std::wstring& linhaDeComando) = 0;

    // Opens a program file for reading while others may only read it (a start included): it
    // can be neither written, renamed nor deleted until the result goes. Throws ErroES.
    virtual std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho) = 0;

    // The user's decimal separator (',' in Brazil), as numbers are typed.
    virtual wchar_t SeparadorDecimal() = 0;

    // Writes the event to the Application log under the source "Tessel", with the user the
    // process runs as and, as insert %1, its session. Never throws and never waits long: an
    // event that cannot be written is lost and the caller goes on.
    virtual void RegistrarEvento(const Evento& evento) = 0;

    // The value `nome` of the launcher's policy key (kChaveDePolitica) in that scope, read
    // afresh each time and never expanded; nullopt when the key or the value is not there or
    // cannot be read.
    virtual std::optional<ValorDePolitica> LerPolitica(EscopoDePolitica escopo,
                                                       const std::wstring& nome) = 0;

    // A program's file version from its version resource ("5.2.0.17"); empty when it has none
    // or it cannot be read.
    virtual std::wstring VersaoDoArquivo(const std::wstring& caminho) = 0;

    // Enables one privilege ("SeShutdownPrivilege") on the process's own token, opened with
    // the right to adjust privileges and closed again on every path. False when a step fails.
    virtual bool HabilitarPrivilegio(const std::wstring& nome) = 0;
    // Asks Windows to end the session: ExitWindowsEx with these flags and reason code 0.
    // False when Windows refuses.
    virtual bool EncerrarSessao(unsigned flags) = 0;
};

}  // namespace plataforma
