// Update-and-launch: the local copy of a module is made equal to the server's copy, judged by
// their file times and sizes, and then started. It works on any program file name and needs
// no window: what it has to tell the person at the screen goes through AvisosDoLancamento.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "atualizacao/EditoresConfiaveis.h"
#include "atualizacao/EsperaPelaTrava.h"
#include "platform/Sistema.h"

// Message texts of update-and-launch.
inline constexpr wchar_t kMsgSemConfig[] = L"Arquivo de configuração não encontrado.";
inline constexpr wchar_t kMsgSemServidor[] =
    L"Arquivo não encontrado no servidor. Entre em contato com o suporte!";
inline constexpr wchar_t kMsgLocalInvalido[] = L"Local Invalido";
inline constexpr wchar_t kMsgServidorMudou[] =
    L"O arquivo do servidor foi substituído enquanto era copiado. Tente de novo.";
inline constexpr wchar_t kMsgConfigIlegivel[] =
    L"Não foi possível ler o arquivo de configuração (config.txt). Nenhum módulo foi iniciado.";
// Follows the reason why the local folder must not be used.
inline constexpr wchar_t kMsgNadaIniciado[] = L"Nenhum módulo foi iniciado. Entre em contato com o suporte!";
// A server folder line that names a variable and does not expand to a full path.
inline std::wstring MsgServidorIncompleto(const std::wstring& pasta) {
    return L"A pasta do servidor (" + pasta + L") não é um caminho completo. " + kMsgNadaIniciado;
}

// A server folder that did not answer in time, or whose host cannot be reached.
inline std::wstring MsgServidorNaoRespondeu(const std::wstring& pasta) {
    return L"O servidor não respondeu: " + pasta + L". Entre em contato com o suporte!";
}

// How long a launch waits for the server folder, and what it does when that does not answer.
struct AcessoAoServidor {
    std::chrono::seconds espera{15};  // in all, for every read of the server folder of a launch
    bool iniciarSemServidor = false;  // an unreachable server starts the local copy, if any
};

// The policy values EsperaPeloServidor (REG_DWORD, 1 to 300 s) and IniciarSemServidor
// (REG_DWORD, 0 or 1), the machine's before the user's; one of a wrong type or out of range
// counts as not set.
AcessoAoServidor LerAcessoAoServidor(plataforma::Sistema& sistema);

// The wait allowed to the server, spent by all the reads of one launch (or one report)
// together: each read runs under Sistema::ComPrazo with what is left.
class PrazoDoServidor {
public:
    PrazoDoServidor(plataforma::Sistema& sistema, std::chrono::milliseconds espera)
        : sistema_(sistema), restante_(espera) {}

    // True when leitura answered in the time left; enquantoEspera runs meanwhile.
    bool Ler(std::function<void()> leitura, const std::function<void()>& enquantoEspera);

private:
    plataforma::Sistema& sistema_;
    std::chrono::milliseconds restante_;
};

class AvisosDoLancamento {
public:
    virtual ~AvisosDoLancamento() = default;
    // The plain message dialog; returns once it is dismissed.
    virtual void Mensagem(const std::wstring& texto) = 0;
    // How far the copy of a program (its file name) has come, from 0 to total.
    virtual void Progresso(const std::wstring& programa, std::uint64_t copiados,
                           std::uint64_t total) = 0;
    // Called at least every kAtenderACada while another launcher's copy is waited for, also
    // when it records nothing: a window lets its pending messages run.
    virtual void EnquantoEspera() {}
    // The server folder has not answered at once: from now on it is being waited for.
    virtual void ProcurandoServidor() {}
};

// Whether a local copy is the server's version: the same size, and last-write times less than
// two seconds apart (a FAT or exFAT folder keeps times to two seconds, rounded either way).
bool MesmaVersao(const plataforma::DadosDoArquivo& local, const plataforma::DadosDoArquivo& servidor);

enum class EstadoDoModulo {
    EmDia,        // the local copy already was the server's version
    Atualizado,   // the server's copy was copied over or to the local copy
    SemServidor,  // there is no server copy: nothing was copied
    Inalcancavel, // the server folder did not answer in time or cannot be reached: nothing was copied
    FalhaNaCopia, // the copy failed; the local copy, if any, is as it was
};

// One program's copy as it went: the module's, or the companion's before it.
struct CopiaDoPrograma {
    std::wstring programa;  // a file name
    // The local copy before and after; none when there was none or it could not be read.
    std::optional<plataforma::DadosDoArquivo> antes{}, depois{};
    std::uint64_t bytes = 0;  // what this launcher copied: none when another launcher did
    std::chrono::milliseconds duracao{};  // from asking for the lock to the copy in place
    bool esperou = false;     // it waited for another launcher's copy
    std::wstring postaDeLado{};  // where the running local copy was set aside
    plataforma::Falha falha{};   // why it failed; none when the server's version is in place
    bool abandonada = false;     // it failed because the server stopped answering midway
    // With the publisher check on: the new copy's verdict when it was refused (then it was not
    // placed), and the file placed when it passed, held as it was checked.
    std::optional<Julgamento> recusa{};
    std::shared_ptr<plataforma::ProgramaRetido> retido{};
};

struct ResultadoDoModulo {
    EstadoDoModulo estado = EstadoDoModulo::EmDia;
    // Why the copy failed; with SemServidor, why the server folder itself could not be
    // read (none: it answered, and only the copy is missing); with Inalcancavel, the network
    // failure or the deadline (see ServidorInalcancavel.h).
    plataforma::Falha falha;
    bool origemMudou = false;   // the copy failed because the server copy changed meanwhile
    bool localAusente = false;  // there was no local copy before
    // Programs beside which files set aside or left behind were removed, and how many.
    std::vector<std::pair<std::wstring, std::size_t>> sobrasRemovidas{};
    // The copies made or waited for, the companion's first.
    std::vector<CopiaDoPrograma> copias{};
};

// How far the copy of a program (its file name) has come, from 0 to total.
using ProgressoDoModulo =
    std::function<void(const std::wstring& programa, std::uint64_t copiados, std::uint64_t total)>;

// What AtualizarModulo brings up to date, and whom it tells on the way.
struct PedidoDeAtualizacao {
    // Folders ending with their own separator.
    std::wstring pastaLocal, pastaServidor;
    std::wstring programa;  // a file name
    ProgressoDoModulo progresso = {};
    PrazosDaTrava prazos = {};
    std::function<void()> enquantoEspera = {};
    // The reads of the server folder wait this long in all; a copy whose server gives nothing
    // for this long is given up.
    std::chrono::milliseconds espera = AcessoAoServidor{}.espera;
    // Called once when a read of the server folder does not answer at once.
    std::function<void()> procurandoServidor = {};
    // When set, a new copy is placed only when its publisher is one of these.
    const EditoresConfiaveis* editores = nullptr;
};

// Makes the local copy of the program in pastaLocal the server's version from pastaServidor.
// A local copy whose time or size cannot be read counts as different; a server copy whose
// time cannot be read is still copied. With "Quimbo.exe" the companion is brought up to date
// first, its failure ignored. A first copy (no local copy yet) that failed because the server
// copy was replaced meanwhile is made once more, from the start: publishing replaces the
// server copy at any hour. Each program is copied under its update lock (see
// EsperaPelaTrava.h): progresso hears the copy of whoever holds it. A local copy that is
// running is set aside by the copy; what earlier copies set aside or left behind is removed
// first, every time. While another launcher holds the lock, enquantoEspera runs at least
// every kAtenderACada. Every read of the server folder runs under Sistema::ComPrazo, and all of
// them together wait at most pedido.espera: a folder that does not answer in that time, or
// whose host cannot be reached, is Inalcancavel; while they wait, enquantoEspera runs too. A
// copy whose server gives nothing for pedido.espera is abandoned like a failed one. Only
// what progresso, enquantoEspera and procurandoServidor throw reaches the caller.
ResultadoDoModulo AtualizarModulo(plataforma::Sistema& sistema, const PedidoDeAtualizacao& pedido);

// Makes the local copy of `abrir` equal to the server's and starts it, followed by the
// parameter string; with the REST router on the companion starts too. Every failure of the
// files is reported through avisos or leads to starting the local copy as it is; only what
// avisos itself throws reaches the caller. An unreachable server folder starts nothing and
// says so, unless acesso.iniciarSemServidor and there is a local copy to start.
void AtualizarEIniciar(plataforma::Sistema& sistema, AvisosDoLancamento& avisos,
                       const std::wstring& abrir, const std::wstring& parametros,
                       bool roteadorRest, const AcessoAoServidor& acesso = {});
