#include "platform/headless/SistemaMemoria.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <cwchar>
#include <iterator>

#include "platform/ArquivoComum.h"
#include "platform/Caminhos.h"
#include "platform/ServidorInalcancavel.h"
#include "platform/Texto.h"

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
    ~TravaMemoria() override {
        sistema_.travas.erase(caminho_);
        sistema_.arquivos.erase(caminho_);
    }

    void Anotar(AndamentoDaCopia andamento) override {
        sistema_.travas[caminho_] = andamento;
        sistema_.anotacoes.push_back(andamento);
    }

private:
    SistemaMemoria& sistema_;
    std::wstring caminho_;
};

// Wakes when the lock's file has come or gone since the watch began or since it last woke,
// as the folder's change notification does.
class VigiaMemoria : public VigiaDeTrava {
public:
    VigiaMemoria(SistemaMemoria& sistema, std::wstring caminho)
        : sistema_(sistema), caminho_(std::move(caminho)), havia_(Ha()) {}

    void Aguardar(std::chrono::milliseconds duracao) override {
        sistema_.Passar(duracao, [this] { return Ha() != havia_; });
        havia_ = Ha();
    }

private:
    bool Ha() const { return sistema_.travas.contains(caminho_); }

    SistemaMemoria& sistema_;
    std::wstring caminho_;
    bool havia_;
};

// The check the Win32 backend makes through a file's handle before it truncates or deletes it.
bool ComumDeUmNome(const SistemaMemoria::Arquivo& arquivo) {
    return ArquivoComumDeUmNome(arquivo.ligacao ? atributo::kLigacao : 0, arquivo.nomes);
}

// The failures that the calls meet, with the system's texts for them.
Falha FalhaDe(TipoDeFalha tipo, const wchar_t* texto) { return {.tipo = tipo, .texto = texto}; }

const Falha kArquivoAusente = FalhaDe(TipoDeFalha::NaoEncontrado, L"O sistema não pode encontrar o arquivo especificado.");
const Falha kCaminhoAusente = FalhaDe(TipoDeFalha::NaoEncontrado, L"O sistema não pode encontrar o caminho especificado.");
const Falha kAcessoNegado = FalhaDe(TipoDeFalha::AcessoNegado, L"Acesso negado.");
const Falha kEmUso = FalhaDe(TipoDeFalha::EmUso, L"O arquivo está sendo usado por outro processo.");

ErroES ErroDe(const Falha& falha) { return ErroES(ParaUtf8(falha.texto), falha); }

// What a call on the path meets when it lies in a folder that does not answer; null otherwise.
const Falha* Inalcancavel(const std::map<std::wstring, Falha>& pastas, const std::wstring& caminho) {
    for (const auto& [pasta, falha] : pastas)
        if (caminho.starts_with(pasta)) return &falha;
    return nullptr;
}

}  // namespace

bool SistemaMemoria::Parado(const std::wstring& caminho) const {
    return std::ranges::any_of(pastasParadas, [&](const std::wstring& pasta) { return caminho.starts_with(pasta); });
}

void SistemaMemoria::ParaSeParado(const std::wstring& caminho) const {
    if (Parado(caminho)) throw ChamadaParada{caminho};
}

SistemaMemoria::Arquivo& SistemaMemoria::Criar(const std::wstring& caminho, std::string conteudo,
                                               DataUtc data) {
    CriarPasta(PastaDe(caminho));
    Arquivo& arquivo = arquivos[caminho];
    arquivo = Arquivo{};
    arquivo.conteudo = std::move(conteudo);
    arquivo.escrita = data.Passos();
    return arquivo;
}

void SistemaMemoria::Assinar(const std::wstring& caminho, Assinatura assinatura) {
    Arquivo* arquivo = Achar(caminho);
    arquivo->assinatura = std::move(assinatura);
    arquivo->conteudoAssinado = arquivo->conteudo;
}

Assinatura SistemaMemoria::AssinaturaDe(const Arquivo& arquivo) const {
    if (!arquivo.assinatura) return {.situacao = Assinatura::Situacao::Ausente,
                                     .falha = FalhaDe(TipoDeFalha::Outra, L"Sem assinatura.")};
    Assinatura assinatura = *arquivo.assinatura;
    if (arquivo.conteudo != arquivo.conteudoAssinado) {
        assinatura.situacao = Assinatura::Situacao::Danificada;
        assinatura.falha = FalhaDe(TipoDeFalha::Outra, L"O resumo do arquivo não confere.");
    }
    return assinatura;
}

void SistemaMemoria::CriarPasta(const std::wstring& pasta) { pastas.insert(pasta); }

SistemaMemoria::Arquivo* SistemaMemoria::Achar(const std::wstring& caminho) {
    const auto it = arquivos.find(caminho);
    return it == arquivos.end() ? nullptr : &it->second;
}

std::wstring SistemaMemoria::PastaDoExecutavel() { return pastaExecutavel; }

bool SistemaMemoria::ArquivoExiste(const std::wstring& caminho) {
    ParaSeParado(caminho);
    return Achar(caminho) != nullptr && !Inalcancavel(pastasInalcancaveis, caminho);
}

bool SistemaMemoria::PastaExiste(const std::wstring& pasta) {
    ParaSeParado(pasta);
    return pastas.contains(pasta) && !Inalcancavel(pastasInalcancaveis, pasta);
}

std::unique_ptr<FonteBytes> SistemaMemoria::AbrirLeitura(const std::wstring& caminho) {
    ParaSeParado(caminho);
    if (const Falha* falha = Inalcancavel(pastasInalcancaveis, caminho)) throw ErroDe(*falha);
    const Arquivo* arquivo = Achar(caminho);
    if (!arquivo) throw ErroDe(kArquivoAusente);
    return std::make_unique<FonteMemoria>(arquivo->conteudo, arquivo->falhaAoLerApos);
}

void SistemaMemoria::GravarAtomico(const std::wstring& caminho, std::string_view bytes) {
    const std::wstring pasta = PastaDe(caminho);
    if (!pastas.contains(pasta)) throw ErroDe(kCaminhoAusente);
    Arquivo* atual = Achar(caminho);
    if (atual && atual->somenteLeitura) throw ErroDe(kAcessoNegado);
    if (atual && (atual->abertoPorOutro || atual->emExecucao)) throw ErroDe(kEmUso);
    if (pastasSomenteLeitura.contains(pasta)) {
        // No temporary file can be made beside it: an existing file is rewritten in place.
        if (!atual) throw ErroDe(kAcessoNegado);
        atual->conteudo = std::string(bytes);
        return;
    }
    Arquivo& arquivo = arquivos[caminho];
    arquivo = Arquivo{};
    arquivo.conteudo = std::string(bytes);
}

DadosDoArquivo SistemaMemoria::LerDados(const std::wstring& caminho) {
    ParaSeParado(caminho);
    if (const Falha* falha = Inalcancavel(pastasInalcancaveis, caminho)) throw ErroDe(*falha);
    const Arquivo* arquivo = Achar(caminho);
    if (!arquivo) throw ErroDe(pastas.contains(PastaDe(caminho)) ? kArquivoAusente : kCaminhoAusente);
    if (arquivo->dadosIlegiveis) throw ErroDe(kAcessoNegado);
    return {arquivo->escrita, arquivo->conteudo.size()};
}

namespace {

class ProgramaRetidoMemoria : public ProgramaRetido {
public:
    ProgramaRetidoMemoria(SistemaMemoria& sistema, std::wstring caminho)
        : sistema_(sistema), caminho_(std::move(caminho)) {
        ++sistema_.Achar(caminho_)->retido;
    }
    ~ProgramaRetidoMemoria() override {
        if (SistemaMemoria::Arquivo* arquivo = sistema_.Achar(caminho_)) --arquivo->retido;
    }
    Assinatura Verificar() override {
        sistema_.verificados.push_back(caminho_);
        Assinatura assinatura = sistema_.AssinaturaDe(*sistema_.Achar(caminho_));
        if (sistema_.aoVerificar) sistema_.aoVerificar(caminho_);
        return assinatura;
    }

private:
    SistemaMemoria& sistema_;
    std::wstring caminho_;
};

}  // namespace

ResultadoCopia SistemaMemoria::CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                             bool sobrescrever, const ProgressoCopia& progresso,
                                             const PacienciaDaCopia& paciencia,
                                             const AceitarAssinatura& aceitar) {
    const Arquivo* fonte = Achar(origem);
    const Arquivo* alvo = Achar(destino);
    const std::wstring pasta = PastaDe(destino);
    using enum TipoDeFalha;
    const auto imposta = falhasDeCopia.find(destino);
    Falha falha;
    if (const Falha* inalcancavel = Inalcancavel(pastasInalcancaveis, origem))
        falha = *inalcancavel;
    else if (!fonte)
        falha = kArquivoAusente;
    else if (Parado(origem))
        falha = Parar(paciencia, progresso, 0, 0);
    else if (!pastas.contains(pasta))
        falha = kCaminhoAusente;
    else if (pastasSomenteLeitura.contains(pasta))
        falha = kAcessoNegado;
    else if (alvo && !sobrescrever)
        falha = FalhaDe(Outra, L"O arquivo já existe.");
    else if (alvo && (alvo->abertoPorOutro || alvo->retido))
        falha = kEmUso;
    else if (imposta != falhasDeCopia.end())
        falha = imposta->second;
    const std::size_t registro = copias.size();
    copias.push_back({origem, destino, falha});
    if (falha) return {.falha = falha, .abandonada = Parado(origem)};
    Arquivo copia = *fonte;
    // The copy goes in blocks, the progress heard after each; the user may act meanwhile.
    const std::uint64_t total = copia.conteudo.size();
    if (progresso) progresso(0, total);
    if (aoCopiar) aoCopiar();
    for (std::uint64_t feito = 0; feito < total;) {
        const std::uint64_t proximo = std::min<std::uint64_t>(total, feito + std::max<std::size_t>(1, blocoDeCopia));
        if (copia.paraAoLerApos && proximo > *copia.paraAoLerApos) {
            // The server stops answering: nothing moves until the copy is given up.
            copias[registro].falha = Parar(paciencia, progresso, feito, total);
            return {.falha = copias[registro].falha, .abandonada = true};
        }
        feito = proximo;
        if (progresso) progresso(feito, total);
    }
    // What was read is taken only when the source is still the same version.
    const Arquivo* agora = Achar(origem);
    if (!agora || agora->conteudo != copia.conteudo || agora->escrita != copia.escrita) {
        copias[registro].falha = FalhaDe(Outra, L"O arquivo aberto não é mais válido.");
        return {copias[registro].falha, true};
    }
    copia.retido = 0;
    std::optional<Assinatura> assinatura;
    if (aceitar) {
        verificados.push_back(destino + L".~tmp");
        assinatura = AssinaturaDe(copia);
        if (!aceitar(*assinatura)) {
            copias[registro].falha = FalhaDe(Outra, L"O editor do programa não é confiável.");
            return {.falha = copias[registro].falha, .assinatura = std::move(assinatura), .recusada = true};
        }
    }
    // A checked copy is held from its check on, as ReterPrograma holds a program.
    const auto reter = [&]() -> std::unique_ptr<ProgramaRetido> {
        if (!assinatura) return nullptr;
        return std::make_unique<ProgramaRetidoMemoria>(*this, destino);
    };
    if (alvo && alvo->emExecucao) {
        // Set aside under a name nobody has, where it keeps running.
        std::wstring afastado;
        for (unsigned n = 1; afastado.empty() || Achar(afastado); ++n) {
            wchar_t digitos[17];
            std::swprintf(digitos, std::size(digitos), L"%016X", n);
            afastado = destino + L".~" + digitos + L".old";
        }
        arquivos[afastado] = *alvo;
        arquivos[destino] = copia;
        return {.falha = {}, .postaDeLado = afastado, .assinatura = assinatura, .retido = reter()};
    }
    arquivos[destino] = copia;
    return {.falha = {}, .assinatura = assinatura, .retido = reter()};
}

Falha SistemaMemoria::Parar(const PacienciaDaCopia& paciencia, const ProgressoCopia& progresso,
                            std::uint64_t feito, std::uint64_t total) {
    if (paciencia.parada <= std::chrono::milliseconds::zero()) throw ChamadaParada{};  // it would wait for ever
    for (std::chrono::milliseconds parado{0}; parado < paciencia.parada; parado += kAtenderDuranteACopia) {
        relogio += kAtenderDuranteACopia;
        if (progresso) progresso(feito, total);
        if (paciencia.enquantoEspera) paciencia.enquantoEspera();
    }
    return FalhaDoPrazo(paciencia.parada);
}

bool SistemaMemoria::ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                              const std::function<void()>& enquantoEspera) {
    ++chamadasComPrazo;
    try {
        trabalho();
        return true;
    } catch (const ChamadaParada&) {
        for (std::chrono::milliseconds esperado{0}; esperado < prazo; esperado += kAtenderDuranteACopia) {
            relogio += kAtenderDuranteACopia;
            if (enquantoEspera) enquantoEspera();
        }
        return false;
    }
}

bool MenorSemCaixa::operator()(const std::wstring& a, const std::wstring& b) const {
    return std::ranges::lexicographical_compare(
        a, b, [](wchar_t x, wchar_t y) { return std::towupper(x) < std::towupper(y); });
}

std::wstring SistemaMemoria::ExpandirVariaveis(const std::wstring& texto) {
    // As the system does it: a '%' that opens no defined name is kept, and may close one.
    std::wstring expandido;
    for (std::size_t i = 0; i < texto.size();) {
        const std::size_t fecha = texto[i] == L'%' ? texto.find(L'%', i + 1) : std::wstring::npos;
        const auto variavel =
            fecha == std::wstring::npos ? variaveis.end() : variaveis.find(texto.substr(i + 1, fecha - i - 1));
        if (variavel == variaveis.end()) {
            expandido += texto[i++];
        } else {
            expandido += variavel->second;
            i = fecha + 1;
        }
    }
    return expandido;
}

std::wstring SistemaMemoria::VariavelDaMaquina(const std::wstring& nome) {
    const auto variavel = variaveisDaMaquina.find(nome);
    return variavel == variaveisDaMaquina.end() ? std::wstring() : variavel->second;
}

bool SistemaMemoria::CriarPastaPrivada(const std::wstring& pasta) {
    const std::wstring pai = PastaDe(pasta.substr(0, pasta.size() - 1));
    const bool raiz = pai.size() == 3 && pai[1] == L':';
    if (pastas.contains(pasta) || (!raiz && !pastas.contains(pai)) || pastasQueNaoSeCriam.contains(pasta))
        return false;
    pastas.insert(pasta);
    pastasPrivadas.insert(pasta);
    return true;
}

namespace {

// What was there when the folder was opened, whatever its name leads to later.
class PastaMemoriaAberta final : public PastaAberta {
public:
    // A file opened so is not counted among the folders held.
    PastaMemoriaAberta(SistemaMemoria& sistema, std::wstring pasta, bool arquivo = false)
        : sistema_(sistema), pasta_(std::move(pasta)),
          reparse_(arquivo ? sistema.Achar(pasta_)->ligacao : sistema.pontosDeReparse.contains(pasta_)),
          ilegivel_(sistema.segurancasIlegiveis.contains(pasta_)), retida_(!arquivo) {
        if (const auto s = sistema.segurancas.find(pasta_); s != sistema.segurancas.end()) seguranca_ = s->second;
        if (retida_) sistema_.pastasAbertas.insert(pasta_);
    }
    ~PastaMemoriaAberta() override {
        if (retida_) sistema_.pastasAbertas.erase(sistema_.pastasAbertas.find(pasta_));
    }

    bool PontoDeReparse() const override { return reparse_; }
    SegurancaDaPasta LerSeguranca() const override {
        if (ilegivel_) throw ErroES("Acesso negado.");
        return seguranca_;
    }

private:
    SistemaMemoria& sistema_;
    std::wstring pasta_;
    bool reparse_, ilegivel_, retida_;
    SegurancaDaPasta seguranca_;
};

}  // namespace

std::unique_ptr<PastaAberta> SistemaMemoria::AbrirPasta(const std::wstring& pasta) {
    if (pastasQueNaoAbrem.contains(pasta)) throw ErroES("Acesso negado.");
    if (!pastas.contains(pasta)) return nullptr;
    auto aberta = std::make_unique<PastaMemoriaAberta>(*this, pasta);
    if (aoAbrirPasta) aoAbrirPasta(pasta);
    return aberta;
}

std::unique_ptr<PastaAberta> SistemaMemoria::AbrirArquivoSemSeguir(const std::wstring& arquivo) {
    if (!Achar(arquivo)) return nullptr;
    return std::make_unique<PastaMemoriaAberta>(*this, arquivo, true);
}

std::size_t SistemaMemoria::RemoverSobras(const std::wstring& arquivo) {
    const std::wstring inicio = arquivo + L".~";
    return std::erase_if(arquivos, [&inicio](const auto& item) {
        const auto& [caminho, dados] = item;
        return caminho.starts_with(inicio) && (caminho.ends_with(L".tmp") || caminho.ends_with(L".old")) &&
               !dados.emExecucao && !dados.abertoPorOutro && ComumDeUmNome(dados);
    });
}

std::vector<std::wstring> SistemaMemoria::AfastadasEmUso(const std::wstring& arquivo) {
    std::vector<std::wstring> emUso;
    const std::wstring inicio = arquivo + L".~";
    for (const auto& [caminho, dados] : arquivos) {
        if (caminho.starts_with(inicio) && caminho.ends_with(L".old") && (dados.emExecucao || dados.abertoPorOutro))
            emUso.push_back(NomeDoArquivo(caminho));
    }
    return emUso;
}

TentativaDeTrava SistemaMemoria::TentarTravar(const std::wstring& caminhoDaTrava) {
    if (aoTentarTravar) aoTentarTravar();
    const std::wstring pasta = PastaDe(caminhoDaTrava);
    if (pastas.contains(caminhoDaTrava + L"\\") || !pastas.contains(pasta) ||
        pastasSomenteLeitura.contains(pasta))
        return {};
    Arquivo* deixado = Achar(caminhoDaTrava);
    if (deixado && !ComumDeUmNome(*deixado)) return {};
    if (const auto it = travas.find(caminhoDaTrava); it != travas.end())
        return {TentativaDeTrava::Situacao::Ocupada, nullptr, it->second};
    if (deixado) deixado->conteudo.clear();
    return {TentativaDeTrava::Situacao::Obtida, std::make_unique<TravaMemoria>(*this, caminhoDaTrava), {}};
}

std::unique_ptr<VigiaDeTrava> SistemaMemoria::VigiarTrava(const std::wstring& caminhoDaTrava) {
    return std::make_unique<VigiaMemoria>(*this, caminhoDaTrava);
}

void SistemaMemoria::Pausar(std::chrono::milliseconds duracao) { Passar(duracao); }

void SistemaMemoria::Passar(std::chrono::milliseconds duracao, const std::function<bool()>& acordar) {
    const std::chrono::milliseconds fim = relogio + duracao;
    bool acordou = acordar && acordar();
    while (!acordou && !agenda.empty() && agenda.begin()->first <= fim) {
        auto proximo = agenda.extract(agenda.begin());
        relogio = std::max(relogio, proximo.key());
        proximo.mapped()();
        acordou = acordar && acordar();
    }
    if (!acordou) relogio = fim;
    if (aoPausar) aoPausar();
}

Falha SistemaMemoria::IniciarPrograma(const std::wstring& linhaDeComando) {
    iniciados.push_back(linhaDeComando);
    if (aoIniciar) aoIniciar(linhaDeComando);
    const bool aspas = linhaDeComando.starts_with(L'"');
    const std::wstring programa =
        aspas ? linhaDeComando.substr(1, linhaDeComando.find(L'"', 1) - 1)
              : linhaDeComando.substr(0, linhaDeComando.find(L' '));
    return ArquivoExiste(programa) ? Falha{} : kArquivoAusente;
}

namespace {

class ArquivoEmExameMemoria : public ArquivoEmExame {
public:
    ArquivoEmExameMemoria(SistemaMemoria& sistema, std::wstring caminho,
                          const SistemaMemoria::Arquivo& arquivo)
        : sistema_(sistema),
          caminho_(std::move(caminho)),
          assinatura_(sistema.AssinaturaDe(arquivo)),
          fonte_(arquivo.conteudo, arquivo.falhaAoLerApos) {}
    std::size_t Ler(char* destino, std::size_t n) override { return fonte_.Ler(destino, n); }
    Assinatura Verificar() override {
        sistema_.verificados.push_back(caminho_);
        return assinatura_;
    }

private:
    SistemaMemoria& sistema_;
    std::wstring caminho_;
    Assinatura assinatura_;  // of the content it was opened with
    FonteMemoria fonte_;
};

}  // namespace

std::unique_ptr<ArquivoEmExame> SistemaMemoria::AbrirParaExame(const std::wstring& caminho) {
    ParaSeParado(caminho);
    if (const Falha* inalcancavel = Inalcancavel(pastasInalcancaveis, caminho)) throw ErroDe(*inalcancavel);
    const Arquivo* arquivo = Achar(caminho);
    if (!arquivo) throw ErroDe(kArquivoAusente);
    if (arquivo->ligacao) throw ErroDe(kAcessoNegado);
    return std::make_unique<ArquivoEmExameMemoria>(*this, caminho, *arquivo);
}

std::unique_ptr<ProgramaRetido> SistemaMemoria::ReterPrograma(const std::wstring& caminho) {
    const Arquivo* arquivo = Achar(caminho);
    if (const Falha* inalcancavel = Inalcancavel(pastasInalcancaveis, caminho)) throw ErroDe(*inalcancavel);
    if (!arquivo) throw ErroDe(kArquivoAusente);
    if (arquivo->ligacao) throw ErroDe(kAcessoNegado);
    return std::make_unique<ProgramaRetidoMemoria>(*this, caminho);
}

std::optional<ValorDePolitica> SistemaMemoria::LerPolitica(EscopoDePolitica escopo,
                                                          const std::wstring& nome) {
    const auto& valores =
        escopo == EscopoDePolitica::Maquina ? politicasDaMaquina : politicasDoUsuario;
    const auto achado = valores.find(nome);
    if (achado == valores.end()) return std::nullopt;
    return achado->second;
}

std::wstring SistemaMemoria::VersaoDoArquivo(const std::wstring& caminho) {
    const Arquivo* arquivo = Achar(caminho);
    return arquivo != nullptr ? arquivo->versao : std::wstring();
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
