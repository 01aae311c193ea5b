// Files and processes through Win32.
#pragma once

#include "platform/Sistema.h"

namespace plataforma::win32 {

class SistemaWin32 : public Sistema {
public:
    std::wstring PastaDoExecutavel() override;
    std::wstring CaminhoDoExecutavel() override;
    bool ArquivoExiste(const std::wstring& caminho) override;
    std::unique_ptr<FonteBytes> AbrirLeitura(const std::wstring& caminho) override;
    std::unique_ptr<ArquivoEmExame> AbrirParaExame(const std::wstring& caminho) override;
    void GravarAtomico(const std::wstring& caminho, std::string_view bytes) override;
    DadosDoArquivo LerDados(const std::wstring& caminho) override;
    ResultadoCopia CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                 bool sobrescrever, const ProgressoCopia& progresso = {},
                                 const PacienciaDaCopia& paciencia = {},
                                 const AceitarAssinatura& aceitar = {}) override;
    void PrepararLeituras() override;
    bool ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                  const std::function<void()>& enquantoEspera) override;
    // These six in PastasWin32.cpp.
    std::wstring ExpandirVariaveis(const std::wstring& texto) override;
    std::wstring NomeDoUsuario() override;
    std::wstring PastaDoPerfil() override;
    bool PastaExiste(const std::wstring& pasta) override;
    bool CriarPastaPrivada(const std::wstring& pasta) override;
    std::unique_ptr<PastaAberta> AbrirPasta(const std::wstring& pasta) override;
    std::unique_ptr<PastaAberta> AbrirArquivoSemSeguir(const std::wstring& arquivo) override;
    bool ComDireitosDeAdministrador() override;
    std::size_t RemoverSobras(const std::wstring& arquivo) override;
    TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) override;
    std::unique_ptr<VigiaDeTrava> VigiarTrava(const std::wstring& caminhoDaTrava) override;
    std::chrono::milliseconds Relogio() override;
    void Pausar(std::chrono::milliseconds duracao) override;
    void EscreverErroPadrao(std::wstring_view texto) override;
    // These three in EstadoWin32.cpp.
    void EscreverSaidaPadrao(std::wstring_view texto) override;
    bool SessaoDeRede() override;
    std::vector<std::wstring> AfastadasEmUso(const std::wstring& arquivo) override;
    void CalarAvisosDoSistema() override;
    Falha IniciarPrograma(const std::wstring& linhaDeComando) override;
    std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho) override;
    wchar_t SeparadorDecimal() override;
    // These two in PoliticaWin32.cpp.
    std::wstring VariavelDaMaquina(const std::wstring& nome) override;
    std::optional<ValorDePolitica> LerPolitica(EscopoDePolitica escopo,
                                               const std::wstring& nome) override;
    // These two in EventosWin32.cpp.
    void RegistrarEvento(const Evento& evento) override;
    std::wstring VersaoDoArquivo(const std::wstring& caminho) override;
    bool HabilitarPrivilegio(const std::wstring& nome) override;
    bool EncerrarSessao(unsigned flags) override;
};

}  // namespace plataforma::win32
