// Every service of the operating system that the launcher uses, in one object, for the code
// that still takes them all; code that needs fewer takes only those.
#pragma once

#include "platform/Ambiente.h"
#include "platform/Arquivos.h"
#include "platform/DescritoresDeSeguranca.h"
#include "platform/PoliticasDoRegistro.h"
#include "platform/Processos.h"
#include "platform/RecursosDeVersao.h"
#include "platform/RegistroDeEventos.h"
#include "platform/SaidasPadrao.h"
#include "platform/Servicos.h"
#include "platform/Sessao.h"
#include "platform/Tempo.h"
#include "platform/Travas.h"

namespace plataforma {

class Sistema : public Arquivos,
                public Travas,
                public DescritoresDeSeguranca,
                public Processos,
                public Tempo,
                public SaidasPadrao,
                public Ambiente,
                public Sessao,
                public RegistroDeEventos,
                public PoliticasDoRegistro,
                public RecursosDeVersao {};

// The whole system made of separate services: each call goes to the service that answers it.
class SistemaDeServicos final : public Sistema {
public:
    explicit SistemaDeServicos(const Servicos& servicos) : servicos_(servicos) {}
    const Servicos& Partes() const { return servicos_; }

    bool ArquivoExiste(const std::wstring& caminho) override;
    bool PastaExiste(const std::wstring& pasta) override;
    std::unique_ptr<FonteBytes> AbrirLeitura(const std::wstring& caminho) override;
    std::unique_ptr<ArquivoEmExame> AbrirParaExame(const std::wstring& caminho) override;
    void GravarAtomico(const std::wstring& caminho, std::string_view bytes) override;
    DadosDoArquivo LerDados(const std::wstring& caminho) override;
    ResultadoCopia CopiarArquivo(const std::wstring& origem, const std::wstring& destino, bool sobrescrever, const ProgressoCopia& progresso = {}, const PacienciaDaCopia& paciencia = {}, const AceitarAssinatura& aceitar = {}) override;
    std::size_t RemoverSobras(const std::wstring& arquivo) override;
    std::vector<std::wstring> AfastadasEmUso(const std::wstring& arquivo) override;
    TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) override;
    bool CriarPastaPrivada(const std::wstring& pasta) override;
    std::unique_ptr<PastaAberta> AbrirPasta(const std::wstring& pasta) override;
    std::unique_ptr<PastaAberta> AbrirArquivoSemSeguir(const std::wstring& arquivo) override;
    std::wstring PastaDoExecutavel() override;
    std::wstring CaminhoDoExecutavel() override;
    Falha IniciarPrograma(const std::wstring& linhaDeComando) override;
    std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho) override;
    void CalarAvisosDoSistema() override;
    std::chrono::milliseconds Relogio() override;
    void Pausar(std::chrono::milliseconds duracao) override;
    bool ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo, const std::function<void()>& enquantoEspera) override;
    void PrepararLeituras() override;
    void EscreverErroPadrao(std::wstring_view texto) override;
    void EscreverSaidaPadrao(std::wstring_view texto) override;
    std::wstring ExpandirVariaveis(const std::wstring& texto) override;
    std::wstring NomeDoUsuario() override;
    std::wstring PastaDoPerfil() override;
    std::wstring VariavelDaMaquina(const std::wstring& nome) override;
    wchar_t SeparadorDecimal() override;
    bool SessaoDeRede() override;
    bool ComDireitosDeAdministrador() override;
    bool HabilitarPrivilegio(const std::wstring& nome) override;
    bool EncerrarSessao(unsigned flags) override;
    void RegistrarEvento(const Evento& evento) override;
    std::optional<ValorDePolitica> LerPolitica(EscopoDePolitica escopo, const std::wstring& nome) override;
    std::wstring VersaoDoArquivo(const std::wstring& caminho) override;

private:
    Servicos servicos_;
};

}  // namespace plataforma
