// An in-memory file system with the same rules as the Win32 backend: tests arrange files,
// folders and failures, run the launcher's code, and read what happened.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Arquivos.h"
#include "platform/headless/TempoMemoria.h"

namespace plataforma {

// A UTC date and time, to the second, for arranging file times.
struct DataUtc {
    int ano = 2026, mes = 1, dia = 5, hora = 8, minuto = 30, segundo = 0;
    // In the 100-ns steps since 1601-01-01 of DadosDoArquivo::escrita.
    constexpr std::uint64_t Passos() const {
        using namespace std::chrono;
        const days desde1601 = sys_days(year(ano) / mes / dia) - sys_days(year(1601) / 1 / 1);
        const std::int64_t segundos = desde1601.count() * 86400 + hora * 3600 + minuto * 60 + segundo;
        return static_cast<std::uint64_t>(segundos) * 10'000'000;
    }
};

// The failures that the in-memory calls meet, with the system's texts for them.
namespace falha_memoria {
Falha De(TipoDeFalha tipo, const wchar_t* texto);
extern const Falha kArquivoAusente, kCaminhoAusente, kAcessoNegado, kEmUso;
ErroES Erro(const Falha& falha);
}  // namespace falha_memoria

class ArquivosMemoria : public Arquivos {
public:
    // A stalled source waits on this clock until the copy is given up.
    explicit ArquivosMemoria(TempoMemoria& tempo) : tempo_(tempo) {}
    ArquivosMemoria(const ArquivosMemoria&) = delete;
    ArquivosMemoria& operator=(const ArquivosMemoria&) = delete;

    struct Arquivo {
        std::string conteudo;
        std::uint64_t escrita = DataUtc{}.Passos();  // last-write time, as DadosDoArquivo has it
        bool abertoPorOutro = false;   // another process holds it open: it can be read, not replaced
        bool somenteLeitura = false;   // the read-only attribute: it can be read, not replaced
        bool emExecucao = false;       // a running program: it can be read and renamed aside, not
                                       // replaced or removed
        bool dadosIlegiveis = false;   // its time and size cannot be read
        std::optional<std::size_t> falhaAoLerApos;  // reading fails after this many bytes
        std::optional<std::size_t> paraAoLerApos;   // a copy's reading stalls after this many bytes
        bool ligacao = false;          // a reparse point (a symbolic link): its content is elsewhere
        unsigned nomes = 1;            // names it has in all: more than one for a hard link
        std::wstring versao;           // its version resource's file version; empty: none
        // What the system says of its signature while its content is conteudoAssinado (see
        // Assinar); none: it is not signed. Changed content reads as a damaged signature.
        std::optional<Assinatura> assinatura;
        std::string conteudoAssinado;
        unsigned retido = 0;           // holders of Reter: it can be read, not replaced
    };
    struct Copia {
        std::wstring origem, destino;
        Falha falha;  // what the copy ended with; none on success
    };

    // Creates the file (and its folder) with that content and time.
    Arquivo& Criar(const std::wstring& caminho, std::string conteudo = "", DataUtc data = {});
    void CriarPasta(const std::wstring& pasta);  // ending with a backslash
    Arquivo* Achar(const std::wstring& caminho);
    // Signs the file's present content; the system will answer `assinatura` for it.
    void Assinar(const std::wstring& caminho, Assinatura assinatura);
    // What the system would say of the file's signature now.
    Assinatura AssinaturaDe(const Arquivo& arquivo) const;
    // Holds an existing file that is no link, as a program is held from its check to its
    // start: it can be read (and started) but neither replaced nor set aside. Throws ErroES.
    std::unique_ptr<ProgramaRetido> Reter(const std::wstring& caminho);
    // What a call on the path meets when it lies in a folder that does not answer; null
    // otherwise.
    const Falha* Inalcancavel(const std::wstring& caminho) const;
    // Throws TempoMemoria::ChamadaParada when the path lies in a folder that stopped answering.
    void ParaSeParado(const std::wstring& caminho) const;

    std::map<std::wstring, Arquivo> arquivos;
    std::set<std::wstring> pastas;
    std::set<std::wstring> pastasSomenteLeitura;
    std::vector<Copia> copias;
    // Destinations whose copy fails so, where nothing else stops it. The in-memory system has
    // no codes of its own: a failure that carries the real system's code comes from here.
    std::map<std::wstring, Falha> falhasDeCopia;
    // Folders (ending with a backslash) that no call reaches, with what every call in them
    // meets: a server that does not answer, a share that is gone.
    std::map<std::wstring, Falha> pastasInalcancaveis;
    // Folders (ending with a backslash) whose server stopped answering: every call in them
    // stalls (TempoMemoria::ChamadaParada).
    std::set<std::wstring> pastasParadas;
    std::size_t blocoDeCopia = 1 << 20;  // a copy reports its progress after each block
    std::function<void()> aoCopiar;       // what the user does while any copy runs
    // What the user sees and does after each report of a copy's progress.
    std::function<void()> aoProgredir;
    // What a copy reports as its progress instead of its own figures, when there are any: a
    // file too large to hold in memory.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progressoSimulado;
    // Every signature verified, by path: a new copy's as "<destino>.~tmp".
    std::vector<std::wstring> verificados;
    // What other processes do just after a file's signature was verified (try to swap it).
    std::function<void(const std::wstring&)> aoVerificar;

    bool ArquivoExiste(const std::wstring& caminho) override;
    bool PastaExiste(const std::wstring& pasta) override;
    std::unique_ptr<FonteBytes> AbrirLeitura(const std::wstring& caminho) override;
    // Reads what was there when it was opened, and leaves the file free to be set aside or
    // replaced meanwhile.
    std::unique_ptr<ArquivoEmExame> AbrirParaExame(const std::wstring& caminho) override;
    void GravarAtomico(const std::wstring& caminho, std::string_view bytes) override;
    DadosDoArquivo LerDados(const std::wstring& caminho) override;
    ResultadoCopia CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                 bool sobrescrever, const ProgressoCopia& progresso = {},
                                 const PacienciaDaCopia& paciencia = {},
                                 const AceitarAssinatura& aceitar = {}) override;
    std::size_t RemoverSobras(const std::wstring& arquivo) override;
    std::vector<std::wstring> AfastadasEmUso(const std::wstring& arquivo) override;

private:
    bool Parado(const std::wstring& caminho) const;
    // A copy that waits for a stalled source until paciencia gives it up.
    Falha Parar(const PacienciaDaCopia& paciencia, const ProgressoCopia& progresso, std::uint64_t feito,
                std::uint64_t total);

    TempoMemoria& tempo_;
};

// The check the Win32 backend makes through a file's handle before it truncates or deletes it.
bool ComumDeUmNome(const ArquivosMemoria::Arquivo& arquivo);

}  // namespace plataforma
