// Every service of the operating system that the launcher uses, in one object, for the code
// that still takes them all: each call goes to the service that answers it, and the object
// stands for any one service where only that one is taken. Code that needs fewer services
// takes only those.
#pragma once

#include <utility>

#include "platform/Servicos.h"

namespace plataforma {

// A thin front over the services: a caller may use its methods, take a single service through a
// conversion, or take the whole set with Partes. All three ways reach the same service objects, so
// what is done through one is seen through the others. It adds no state, no lock and no checks of
// its own.
class Sistema {
public:
    // Copies the struct, which means its references and not the services: the Servicos passed in
    // may be a temporary, but every service it names must outlive this object and its copies.
    explicit Sistema(const Servicos& servicos) : s_(servicos) {}

    // Gives a reference to the member, valid only while this object lives; a copy of the struct
    // stays usable for as long as the services do.
    const Servicos& Partes() const { return s_; }

    // The conversions are implicit, so a Sistema can be passed as it is to a function that takes,
    // say, Arquivos&. They are const and still give a service that can be changed, because the
    // constness of this object does not reach through a reference member. A function overloaded on
    // two of these services would make such a call ambiguous.
    operator Arquivos&() const { return s_.arquivos; }
    operator Travas&() const { return s_.travas; }
    operator DescritoresDeSeguranca&() const { return s_.descritores; }
    operator Processos&() const { return s_.processos; }
    operator Tempo&() const { return s_.tempo; }
    operator SaidasPadrao&() const { return s_.saidas; }
    operator Ambiente&() const { return s_.ambiente; }
    operator Sessao&() const { return s_.sessao; }
    operator RegistroDeEventos&() const { return s_.eventos; }
    operator PoliticasDoRegistro&() const { return s_.politicas; }
    operator RecursosDeVersao&() const { return s_.versoes; }

    // The calls, each to its service.
    // Arquivos
    bool ArquivoExiste(const std::wstring& caminho) { return s_.arquivos.ArquivoExiste(caminho); }
    bool PastaExiste(const std::wstring& pasta) { return s_.arquivos.PastaExiste(pasta); }
    std::unique_ptr<FonteBytes> AbrirLeitura(const std::wstring& caminho) {
        return s_.arquivos.AbrirLeitura(caminho);
    }
    std::unique_ptr<ArquivoEmExame> AbrirParaExame(const std::wstring& caminho) {
        return s_.arquivos.AbrirParaExame(caminho);
    }
    void GravarAtomico(const std::wstring& caminho, std::string_view bytes) {
        s_.arquivos.GravarAtomico(caminho, bytes);
    }
    DadosDoArquivo LerDados(const std::wstring& caminho) { return s_.arquivos.LerDados(caminho); }
    // Left out, the last three arguments are value-initialised temporaries, which live until the
    // end of the full expression that makes the call and so outlast the copy itself.
    ResultadoCopia CopiarArquivo(const std::wstring& origem, const std::wstring& destino, bool sobrescrever,
                                 const ProgressoCopia& progresso = {}, const PacienciaDaCopia& paciencia = {},
                                 const AceitarAssinatura& aceitar = {}) {
        return s_.arquivos.CopiarArquivo(origem, destino, sobrescrever, progresso, paciencia, aceitar);
    }
    std::size_t RemoverSobras(const std::wstring& arquivo) { return s_.arquivos.RemoverSobras(arquivo); }
    std::vector<std::wstring> AfastadasEmUso(const std::wstring& arquivo) {
        return s_.arquivos.AfastadasEmUso(arquivo);
    }

    // Travas
    TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) {
        return s_.travas.TentarTravar(caminhoDaTrava);
    }
    // The caller owns the watcher; this object keeps no trace of it.
    std::unique_ptr<VigiaDeTrava> VigiarTrava(const std::wstring& caminhoDaTrava) {
        return s_.travas.VigiarTrava(caminhoDaTrava);
    }

    // DescritoresDeSeguranca
    bool CriarPastaPrivada(const std::wstring& pasta) { return s_.descritores.CriarPastaPrivada(pasta); }
    std::unique_ptr<PastaAberta> AbrirPasta(const std::wstring& pasta) {
        return s_.descritores.AbrirPasta(pasta);
    }
    std::unique_ptr<PastaAberta> AbrirArquivoSemSeguir(const std::wstring& arquivo) {
        return s_.descritores.AbrirArquivoSemSeguir(arquivo);
    }

    // Processos
    std::wstring PastaDoExecutavel() { return s_.processos.PastaDoExecutavel(); }
    std::wstring CaminhoDoExecutavel() { return s_.processos.CaminhoDoExecutavel(); }
    Falha IniciarPrograma(const std::wstring& linhaDeComando) {
        return s_.processos.IniciarPrograma(linhaDeComando);
    }
    std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho) {
        return s_.processos.ReterPrograma(caminho);
    }
    void CalarAvisosDoSistema() { s_.processos.CalarAvisosDoSistema(); }

    // Tempo
    std::chrono::milliseconds Relogio() { return s_.tempo.Relogio(); }
    void Pausar(std::chrono::milliseconds duracao) { s_.tempo.Pausar(duracao); }
    // trabalho is taken by value and moved on, so a temporary lambda is not copied here. A false
    // result must be looked at before anything trabalho was to fill in is used, and what it
    // touches must be owned or shared by it, since work given up at its deadline may still be
    // running after the caller has gone.
    bool ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                  const std::function<void()>& enquantoEspera) {
        return s_.tempo.ComPrazo(std::move(trabalho), prazo, enquantoEspera);
    }
    // Meant to come before the first call of ComPrazo, so that this call's deadline is not spent
    // on getting ready.
    void PrepararLeituras() { s_.tempo.PrepararLeituras(); }

    // SaidasPadrao
    void EscreverErroPadrao(std::wstring_view texto) { s_.saidas.EscreverErroPadrao(texto); }
    void EscreverSaidaPadrao(std::wstring_view texto) { s_.saidas.EscreverSaidaPadrao(texto); }

    // Ambiente
    std::wstring ExpandirVariaveis(const std::wstring& texto) { return s_.ambiente.ExpandirVariaveis(texto); }
    std::wstring NomeDoUsuario() { return s_.ambiente.NomeDoUsuario(); }
    std::wstring PastaDoPerfil() { return s_.ambiente.PastaDoPerfil(); }
    std::wstring VariavelDaMaquina(const std::wstring& nome) { return s_.ambiente.VariavelDaMaquina(nome); }
    wchar_t SeparadorDecimal() { return s_.ambiente.SeparadorDecimal(); }

    // Sessao
    bool SessaoDeRede() { return s_.sessao.SessaoDeRede(); }
    // False also when the rights could not be told, so it does not prove an ordinary account.
    bool ComDireitosDeAdministrador() { return s_.sessao.ComDireitosDeAdministrador(); }
    // The result has to be checked before a step that needs the privilege: a failure is told only
    // by false.
    bool HabilitarPrivilegio(const std::wstring& nome) { return s_.sessao.HabilitarPrivilegio(nome); }
    bool EncerrarSessao() { return s_.sessao.EncerrarSessao(); }

    // RegistroDeEventos
    void RegistrarEvento(const RegistroDeEvento& registro) { s_.eventos.RegistrarEvento(registro); }

    // PoliticasDoRegistro
    std::optional<ValorDePolitica> LerPolitica(EscopoDePolitica escopo, const std::wstring& chave,
                                               const std::wstring& nome) {
        // chave and nome have the same type, so swapping them would compile; they go on in the
        // order scope, key, name.
        return s_.politicas.LerPolitica(escopo, chave, nome);
    }

    // RecursosDeVersao
    std::wstring VersaoDoArquivo(const std::wstring& caminho) { return s_.versoes.VersaoDoArquivo(caminho); }

private:
    // Held by value, yet made of references: a Sistema can be copied, and the copy shares the same
    // services, but it cannot be assigned to, because a reference cannot be bound again.
    Servicos s_;
};

}  // namespace plataforma
