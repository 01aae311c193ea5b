// An in-memory file system and process table with the same rules as the Win32 backend:
// tests arrange files, folders and failures, run the launcher's code, and read what happened.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Sistema.h"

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

// Orders names without regard to case, as the environment compares them.
struct MenorSemCaixa {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class SistemaMemoria : public Sistema {
public:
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
        unsigned retido = 0;           // holders of ReterPrograma: it can be read, not replaced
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

    std::map<std::wstring, Arquivo> arquivos;
    std::set<std::wstring> pastas;
    std::set<std::wstring> pastasSomenteLeitura;
    // Owners and access lists of folders and files; any other is the user's, with the list of
    // a folder made for the user.
    std::map<std::wstring, SegurancaDaPasta> segurancas;
    std::set<std::wstring> segurancasIlegiveis;    // folders and files whose owner and list cannot be read
    std::set<std::wstring> pontosDeReparse;        // folders that are junctions or symbolic links
    std::set<std::wstring> pastasQueNaoAbrem;      // folders that are there and cannot be opened
    std::multiset<std::wstring> pastasAbertas;     // folders held open now, once per holder
    // What other processes do just after a folder is opened (swap what its name leads to).
    std::function<void(const std::wstring&)> aoAbrirPasta;
    std::set<std::wstring> pastasPrivadas;         // folders made with the user's own access list
    std::set<std::wstring> pastasQueNaoSeCriam;    // folders whose creation fails
    // Environment variables by name, compared without regard to case as Windows does.
    std::map<std::wstring, std::wstring, MenorSemCaixa> variaveis;
    // What the user cannot set: the token's account, its profile, the machine's environment.
    std::wstring nomeDoUsuario = L"ana", pastaDoPerfil = L"C:\\Users\\ana";
    std::map<std::wstring, std::wstring, MenorSemCaixa> variaveisDaMaquina;
    std::wstring pastaExecutavel = L"C:\\Tessel\\";
    std::wstring nomeDoExecutavel = L"Zarpar.exe";
    // The process runs elevated or as the system, as the night task and every process under
    // Wine do: the user's own files then count as an administrator's.
    bool comDireitosDeAdministrador = true;
    std::vector<std::wstring> iniciados;      // command lines of every start asked for
    std::vector<Copia> copias;
    std::wstring erroPadrao;                  // all that was written to standard error
    std::wstring saidaPadrao;                 // all that was written to standard output
    bool sessaoDeRede = false;                // the process runs in a network logon
    bool avisosDoSistemaCalados = false;      // CalarAvisosDoSistema was called
    // Destinations whose copy fails so, where nothing else stops it. The in-memory system has
    // no codes of its own: a failure that carries the real system's code comes from here.
    std::map<std::wstring, Falha> falhasDeCopia;
    // Folders (ending with a backslash) that no call reaches, with what every call in them
    // meets: a server that does not answer, a share that is gone.
    std::map<std::wstring, Falha> pastasInalcancaveis;
    // Folders (ending with a backslash) whose server stopped answering: every call in them
    // stalls. Under ComPrazo that is its deadline passing; anywhere else it throws
    // ChamadaParada, which no code of the launcher catches, so a test sees the unguarded call.
    std::set<std::wstring> pastasParadas;
    struct ChamadaParada {
        std::wstring caminho;
    };
    std::size_t blocoDeCopia = 1 << 20;  // a copy reports its progress after each block
    std::function<void()> aoCopiar;       // what the user does while any copy runs
    wchar_t separadorDecimal = L',';
    // Update locks held, by this process or by others that tests stand in for, with what their
    // holders last recorded. A lock whose path is a folder, a link or a file with a second
    // name, or whose folder is missing or read-only, cannot be used. A file left at the path
    // by a power cut is taken over and goes with its holder.
    std::map<std::wstring, AndamentoDaCopia> travas;
    std::vector<AndamentoDaCopia> anotacoes;  // every record this process's holders wrote
    std::function<void()> aoTentarTravar;  // what other processes do just before each attempt
    std::chrono::milliseconds relogio{0};  // moves only when the code pauses
    std::function<void()> aoPausar;        // what other processes do during each pause
    // What other processes do at given moments of the clock: a pause that reaches a moment
    // runs what is due then, and a watch of a lock (VigiarTrava) wakes as soon as that made
    // or removed the lock. aoPausar still runs at the end of every pause and every wait.
    std::multimap<std::chrono::milliseconds, std::function<void()>> agenda;
    bool privilegioNegado = false;               // the token refuses the privilege
    std::vector<std::wstring> privilegiosPedidos;  // every privilege asked for
    std::vector<unsigned> sessoesEncerradas;       // flags of every request to end the session
    std::vector<Evento> eventos;                   // every event written, in order
    // Every signature verified, by path: a new copy's as "<destino>.~tmp".
    std::vector<std::wstring> verificados;
    // What other processes do just after a file's signature was verified (try to swap it).
    std::function<void(const std::wstring&)> aoVerificar;
    // What other processes do as a program is started, given its command line.
    std::function<void(const std::wstring&)> aoIniciar;
    // Policy values by name, of the machine and of the user.
    std::map<std::wstring, ValorDePolitica, MenorSemCaixa> politicasDaMaquina, politicasDoUsuario;

    std::wstring PastaDoExecutavel() override;
    std::wstring CaminhoDoExecutavel() override { return pastaExecutavel + nomeDoExecutavel; }
    bool ArquivoExiste(const std::wstring& caminho) override;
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
    // Runs trabalho at once; a stalled call in it passes the deadline: the clock moves on by
    // prazo, enquantoEspera heard every kAtenderDuranteACopia.
    // Counts its calls: ComPrazo needs nothing made ready here.
    void PrepararLeituras() override { ++leiturasPreparadas; }
    int leiturasPreparadas = 0;
    bool ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                  const std::function<void()>& enquantoEspera) override;
    int chamadasComPrazo = 0;  // calls of ComPrazo
    std::wstring ExpandirVariaveis(const std::wstring& texto) override;
    std::wstring NomeDoUsuario() override { return nomeDoUsuario; }
    std::wstring PastaDoPerfil() override { return pastaDoPerfil; }
    std::wstring VariavelDaMaquina(const std::wstring& nome) override;
    bool PastaExiste(const std::wstring& pasta) override;
    bool CriarPastaPrivada(const std::wstring& pasta) override;
    std::unique_ptr<PastaAberta> AbrirPasta(const std::wstring& pasta) override;
    // A file that is a link (Arquivo::ligacao) says so.
    std::unique_ptr<PastaAberta> AbrirArquivoSemSeguir(const std::wstring& arquivo) override;
    bool ComDireitosDeAdministrador() override { return comDireitosDeAdministrador; }
    std::size_t RemoverSobras(const std::wstring& arquivo) override;
    TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) override;
    std::unique_ptr<VigiaDeTrava> VigiarTrava(const std::wstring& caminhoDaTrava) override;
    std::chrono::milliseconds Relogio() override { return relogio; }
    void Pausar(std::chrono::milliseconds duracao) override;
    void EscreverErroPadrao(std::wstring_view texto) override { erroPadrao += texto; }
    void EscreverSaidaPadrao(std::wstring_view texto) override { saidaPadrao += texto; }
    bool SessaoDeRede() override { return sessaoDeRede; }
    std::vector<std::wstring> AfastadasEmUso(const std::wstring& arquivo) override;
    void CalarAvisosDoSistema() override { avisosDoSistemaCalados = true; }
    // A program that is not there (the first word, quoted or not) is not started.
    Falha IniciarPrograma(const std::wstring& linhaDeComando) override;
    // A held file can be read (and started) but neither replaced nor set aside.
    std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho) override;
    // What the system would say of the file's signature now.
    Assinatura AssinaturaDe(const Arquivo& arquivo) const;
    wchar_t SeparadorDecimal() override { return separadorDecimal; }
    void RegistrarEvento(const Evento& evento) override { eventos.push_back(evento); }
    std::wstring VersaoDoArquivo(const std::wstring& caminho) override;
    std::optional<ValorDePolitica> LerPolitica(EscopoDePolitica escopo,
                                               const std::wstring& nome) override;
    bool HabilitarPrivilegio(const std::wstring& nome) override;
    bool EncerrarSessao(unsigned flags) override;

    // Lets duracao pass on the clock, running the agenda on the way; stops early, just after
    // the moment whose work made acordar true.
    void Passar(std::chrono::milliseconds duracao, const std::function<bool()>& acordar = {});

private:
    bool Parado(const std::wstring& caminho) const;
    void ParaSeParado(const std::wstring& caminho) const;
    // A copy that waits for a stalled source until paciencia gives it up.
    Falha Parar(const PacienciaDaCopia& paciencia, const ProgressoCopia& progresso, std::uint64_t feito,
                std::uint64_t total);
};

}  // namespace plataforma
