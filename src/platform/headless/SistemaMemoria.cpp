#include "platform/headless/SistemaMemoria.h"

#include <algorithm>
#include <cstring>

#include "platform/Caminhos.h"

namespace plataforma {

namespace {

class FonteMemoria : public FonteBytes {
public:
    FonteMemoria(std::string conteudo, std::optional<std::size_t> falhaApos)
        : conteudo_(std::move(conteudo)), falhaApos_(falhaApos) {}

    std::size_t Ler(char* destino, std::size_t n) override {
        std::size_t limite = conteudo_.size();
        if (falhaApos_) {
            if (posicao_ >= *falhaApos_) throw ErroES("Erro de leitura no arquivo.");
            limite = std::min(limite, *falhaApos_);
        }
        const std::size_t quantos = std::min(n, limite - posicao_);
        std::memcpy(destino, conteudo_.data() + posicao_, quantos);
        posicao_ += quantos;
        return quantos;
    }

private:
    std::string conteudo_;
    std::optional<std::size_t> falhaApos_;
    std::size_t posicao_ = 0;
};

class TravaMemoria : public TravaDeArquivo {
public:
    TravaMemoria(SistemaMemoria& sistema, std::wstring caminho)
        : sistema_(sistema), caminho_(std::move(caminho)) {
        sistema_.travas[caminho_] = {};
    }
    ~TravaMemoria() override { sistema_.travas.erase(caminho_); }

    void Anotar(Andamento andamento) override {
        sistema_.travas[caminho_] = andamento;
        sistema_.anotacoes.push_back(andamento);
    }

private:
    SistemaMemoria& sistema_;
    std::wstring caminho_;
};

// The system's error codes that the copy answers with, as Windows numbers them.
constexpr unsigned long kArquivoNaoEncontrado = 2, kCaminhoNaoEncontrado = 3, kAcessoNegado = 5,
                        kEmUso = 32, kArquivoExiste = 80;

}  // namespace

SistemaMemoria::Arquivo& SistemaMemoria::Criar(const std::wstring& caminho, std::string conteudo,
                                               DataUtc data) {
    CriarPasta(PastaDe(caminho));
    Arquivo& arquivo = arquivos[caminho];
    arquivo = Arquivo{};
    arquivo.conteudo = std::move(conteudo);
    arquivo.escrita = data.Passos();
    return arquivo;
}

void SistemaMemoria::CriarPasta(const std::wstring& pasta) { pastas.insert(pasta); }

SistemaMemoria::Arquivo* SistemaMemoria::Achar(const std::wstring& caminho) {
    const auto it = arquivos.find(caminho);
    return it == arquivos.end() ? nullptr : &it->second;
}

std::wstring SistemaMemoria::PastaDoExecutavel() { return pastaExecutavel; }

bool SistemaMemoria::ArquivoExiste(const std::wstring& caminho) { return Achar(caminho) != nullptr; }

std::unique_ptr<FonteBytes> SistemaMemoria::AbrirLeitura(const std::wstring& caminho) {
    const Arquivo* arquivo = Achar(caminho);
    if (!arquivo) throw ErroES("O sistema não pode encontrar o arquivo especificado.");
    return std::make_unique<FonteMemoria>(arquivo->conteudo, arquivo->falhaAoLerApos);
}

void SistemaMemoria::GravarAtomico(const std::wstring& caminho, std::string_view bytes) {
    const std::wstring pasta = PastaDe(caminho);
    if (!pastas.contains(pasta)) throw ErroES("O sistema não pode encontrar o caminho especificado.");
    Arquivo* atual = Achar(caminho);
    if (atual && atual->somenteLeitura) throw ErroES("Acesso negado.");
    if (atual && (atual->abertoPorOutro || atual->emExecucao)) {
        throw ErroES("O arquivo está sendo usado por outro processo.");
    }
    if (pastasSomenteLeitura.contains(pasta)) {
        // No temporary file can be made beside it: an existing file is rewritten in place.
        if (!atual) throw ErroES("Acesso negado.");
        atual->conteudo = std::string(bytes);
        return;
    }
    Arquivo& arquivo = arquivos[caminho];
    arquivo = Arquivo{};
    arquivo.conteudo = std::string(bytes);
}

DadosDoArquivo SistemaMemoria::LerDados(const std::wstring& caminho) {
    const Arquivo* arquivo = Achar(caminho);
    if (!arquivo) throw ErroES("O sistema não pode encontrar o arquivo especificado.");
    if (arquivo->dadosIlegiveis) throw ErroES("Acesso negado.");
    return {arquivo->escrita, arquivo->conteudo.size()};
}

ResultadoCopia SistemaMemoria::CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                             bool sobrescrever, const ProgressoCopia& progresso) {
    const Arquivo* fonte = Achar(origem);
    const Arquivo* alvo = Achar(destino);
    const std::wstring pasta = PastaDe(destino);
    const auto falha = falhasDeCopia.find(destino);
    unsigned long erro = 0;
    if (!fonte)
        erro = kArquivoNaoEncontrado;
    else if (!pastas.contains(pasta))
        erro = kCaminhoNaoEncontrado;
    else if (pastasSomenteLeitura.contains(pasta))
        erro = kAcessoNegado;
    else if (alvo && !sobrescrever)
        erro = kArquivoExiste;
    else if (alvo && (alvo->abertoPorOutro || alvo->emExecucao))
        erro = kEmUso;
    else if (falha != falhasDeCopia.end())
        erro = falha->second;
    copias.push_back({origem, destino, erro});
    if (erro != 0) return {erro};
    Arquivo copia = *fonte;
    // The copy goes in blocks, the progress heard after each; the user may act meanwhile.
    const std::uint64_t total = copia.conteudo.size();
    if (progresso) progresso(0, total);
    if (aoCopiar) aoCopiar();
    for (std::uint64_t feito = 0; feito < total;) {
        feito = std::min<std::uint64_t>(total, feito + std::max<std::size_t>(1, blocoDeCopia));
        if (progresso) progresso(feito, total);
    }
    arquivos[destino] = copia;
    return {};
}

TentativaDeTrava SistemaMemoria::TentarTravar(const std::wstring& caminhoDaTrava) {
    if (aoTentarTravar) aoTentarTravar();
    const std::wstring pasta = PastaDe(caminhoDaTrava);
    if (pastas.contains(caminhoDaTrava + L"\\") || !pastas.contains(pasta) ||
        pastasSomenteLeitura.contains(pasta))
        return {};
    if (const auto it = travas.find(caminhoDaTrava); it != travas.end())
        return {TentativaDeTrava::Situacao::Ocupada, nullptr, it->second};
    return {TentativaDeTrava::Situacao::Obtida, std::make_unique<TravaMemoria>(*this, caminhoDaTrava), {}};
}

void SistemaMemoria::Pausar(std::chrono::milliseconds duracao) {
    relogio += duracao;
    if (aoPausar) aoPausar();
}

bool SistemaMemoria::IniciarPrograma(const std::wstring& linhaDeComando) {
    iniciados.push_back(linhaDeComando);
    return true;
}

bool SistemaMemoria::HabilitarPrivilegio(const std::wstring& nome) {
    privilegiosPedidos.push_back(nome);
    return !privilegioNegado;
}

bool SistemaMemoria::EncerrarSessao(unsigned flags) {
    sessoesEncerradas.push_back(flags);
    return true;
}

}  // namespace plataforma
