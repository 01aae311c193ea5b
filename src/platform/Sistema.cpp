/*
 * Hands each call to the one service, reached through servicos_, that answers it. Nothing is
 * checked, cached, locked or translated on the way: arguments go on as they came, results return
 * as the service gave them, and what a service throws passes straight to the caller. Any order of
 * calls, and any limit on the threads they come from, is therefore the services' own. A rule added
 * in one of these methods would not hold for code that calls the service directly.
 */
#include "platform/Sistema.h"

#include <utility>

namespace plataforma {

bool SistemaDeServicos::ArquivoExiste(const std::wstring& caminho) {
    return servicos_.arquivos.ArquivoExiste(caminho);
}

bool SistemaDeServicos::PastaExiste(const std::wstring& pasta) {
    return servicos_.arquivos.PastaExiste(pasta);
}

// The unique_ptr passes through untouched, so the caller alone owns the open source, and it closes
// no later than that pointer is destroyed or reset.
std::unique_ptr<FonteBytes> SistemaDeServicos::AbrirLeitura(const std::wstring& caminho) {
    return servicos_.arquivos.AbrirLeitura(caminho);
}

std::unique_ptr<ArquivoEmExame> SistemaDeServicos::AbrirParaExame(const std::wstring& caminho) {
    return servicos_.arquivos.AbrirParaExame(caminho);
}

// bytes carries its own length, so it needs no terminator and may hold zero bytes; the memory
// behind it must stay valid until the call returns.
void SistemaDeServicos::GravarAtomico(const std::wstring& caminho, std::string_view bytes) {
    servicos_.arquivos.GravarAtomico(caminho, bytes);
}

DadosDoArquivo SistemaDeServicos::LerDados(const std::wstring& caminho) {
    return servicos_.arquivos.LerDados(caminho);
}

// The three callbacks and settings at the end go on by reference and are not copied here, so the
// caller's objects must live at least until the call returns.
ResultadoCopia SistemaDeServicos::CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                                bool sobrescrever, const ProgressoCopia& progresso,
                                                const PacienciaDaCopia& paciencia,
                                                const AceitarAssinatura& aceitar) {
    return servicos_.arquivos.CopiarArquivo(origem, destino, sobrescrever, progresso, paciencia, aceitar);
}

std::size_t SistemaDeServicos::RemoverSobras(const std::wstring& arquivo) {
    return servicos_.arquivos.RemoverSobras(arquivo);
}

std::vector<std::wstring> SistemaDeServicos::AfastadasEmUso(const std::wstring& arquivo) {
    return servicos_.arquivos.AfastadasEmUso(arquivo);
}

TentativaDeTrava SistemaDeServicos::TentarTravar(const std::wstring& caminhoDaTrava) {
    return servicos_.travas.TentarTravar(caminhoDaTrava);
}

bool SistemaDeServicos::CriarPastaPrivada(const std::wstring& pasta) {
    return servicos_.descritores.CriarPastaPrivada(pasta);
}

// The result is what holds the folder in place: a caller that drops it at once loses the guard
// against renaming and deletion before it has used the folder.
std::unique_ptr<PastaAberta> SistemaDeServicos::AbrirPasta(const std::wstring& pasta) {
    return servicos_.descritores.AbrirPasta(pasta);
}

// Answered by descritores and not by arquivos, although it opens a file: the result is a
// PastaAberta, whose owner, access list and reparse state are read from what was opened.
std::unique_ptr<PastaAberta> SistemaDeServicos::AbrirArquivoSemSeguir(const std::wstring& arquivo) {
    return servicos_.descritores.AbrirArquivoSemSeguir(arquivo);
}

std::wstring SistemaDeServicos::PastaDoExecutavel() { return servicos_.processos.PastaDoExecutavel(); }

std::wstring SistemaDeServicos::CaminhoDoExecutavel() { return servicos_.processos.CaminhoDoExecutavel(); }

// A program that did not start is told by the returned value; a caller that drops the Falha goes
// on as if it had started.
Falha SistemaDeServicos::IniciarPrograma(const std::wstring& linhaDeComando) {
    return servicos_.processos.IniciarPrograma(linhaDeComando);
}

// The program is held only while the result lives, so the caller keeps it until the last step that
// relies on the file being unchanged.
std::unique_ptr<ProgramaRetido> SistemaDeServicos::ReterPrograma(const std::wstring& caminho) {
    return servicos_.processos.ReterPrograma(caminho);
}

void SistemaDeServicos::CalarAvisosDoSistema() { servicos_.processos.CalarAvisosDoSistema(); }

std::chrono::milliseconds SistemaDeServicos::Relogio() { return servicos_.tempo.Relogio(); }

void SistemaDeServicos::Pausar(std::chrono::milliseconds duracao) { servicos_.tempo.Pausar(duracao); }

bool SistemaDeServicos::ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                                 const std::function<void()>& enquantoEspera) {
    // trabalho is this method's own copy, so it is moved on to spare a second copy of all it
    // captured; it must not be used here afterwards.
    return servicos_.tempo.ComPrazo(std::move(trabalho), prazo, enquantoEspera);
}

void SistemaDeServicos::PrepararLeituras() { servicos_.tempo.PrepararLeituras(); }

void SistemaDeServicos::EscreverErroPadrao(std::wstring_view texto) {
    servicos_.saidas.EscreverErroPadrao(texto);
}

void SistemaDeServicos::EscreverSaidaPadrao(std::wstring_view texto) {
    servicos_.saidas.EscreverSaidaPadrao(texto);
}

std::wstring SistemaDeServicos::ExpandirVariaveis(const std::wstring& texto) {
    return servicos_.ambiente.ExpandirVariaveis(texto);
}

std::wstring SistemaDeServicos::NomeDoUsuario() { return servicos_.ambiente.NomeDoUsuario(); }

std::wstring SistemaDeServicos::PastaDoPerfil() { return servicos_.ambiente.PastaDoPerfil(); }

std::wstring SistemaDeServicos::VariavelDaMaquina(const std::wstring& nome) {
    return servicos_.ambiente.VariavelDaMaquina(nome);
}

wchar_t SistemaDeServicos::SeparadorDecimal() { return servicos_.ambiente.SeparadorDecimal(); }

bool SistemaDeServicos::SessaoDeRede() { return servicos_.sessao.SessaoDeRede(); }

bool SistemaDeServicos::ComDireitosDeAdministrador() { return servicos_.sessao.ComDireitosDeAdministrador(); }

bool SistemaDeServicos::HabilitarPrivilegio(const std::wstring& nome) {
    return servicos_.sessao.HabilitarPrivilegio(nome);
}

bool SistemaDeServicos::EncerrarSessao(unsigned flags) { return servicos_.sessao.EncerrarSessao(flags); }

void SistemaDeServicos::RegistrarEvento(const Evento& evento) { servicos_.eventos.RegistrarEvento(evento); }

std::optional<ValorDePolitica> SistemaDeServicos::LerPolitica(EscopoDePolitica escopo,
                                                              const std::wstring& nome) {
    return servicos_.politicas.LerPolitica(escopo, nome);
}

// An empty answer stands both for a file with no version and for one that could not be read; the
// two cannot be told apart from here.
std::wstring SistemaDeServicos::VersaoDoArquivo(const std::wstring& caminho) {
    return servicos_.versoes.VersaoDoArquivo(caminho);
}

}  // namespace plataforma
