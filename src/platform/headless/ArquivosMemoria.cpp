/*
 * Simulates a file system in maps, with the failures a test sets: unreachable or stalled folders,
 * read-only folders, files in use, broken reads, altered signatures. Lookups go through Achar into
 * the shared map arquivos, while open readers work on their own copy of the content. CopiarArquivo
 * ties most of it together: it settles on a failure, moves block by block with callbacks in
 * between, checks that the source is unchanged, asks about the signature and only then touches the
 * destination. Stalled calls either throw ChamadaParada or, in a copy, wait in simulated time
 * through Parar.
 */
#include "platform/headless/ArquivosMemoria.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "platform/ArquivoComum.h"
#include "platform/Caminhos.h"
#include "platform/ServidorInalcancavel.h"
#include "platform/Texto.h"

namespace plataforma {

namespace falha_memoria {
Falha De(TipoDeFalha tipo, const wchar_t* texto) { return {.tipo = tipo, .texto = texto}; }
const Falha kArquivoAusente = De(TipoDeFalha::NaoEncontrado, L"O sistema não pode encontrar o arquivo especificado.");
const Falha kCaminhoAusente = De(TipoDeFalha::NaoEncontrado, L"O sistema não pode encontrar o caminho especificado.");
const Falha kAcessoNegado = De(TipoDeFalha::AcessoNegado, L"Acesso negado.");
const Falha kEmUso = De(TipoDeFalha::EmUso, L"O arquivo está sendo usado por outro processo.");
// The text travels twice: as UTF-8 for what(), and inside the Falha that callers can examine by
// type.
ErroES Erro(const Falha& falha) { return ErroES(ParaUtf8(falha.texto), falha); }
}  // namespace falha_memoria

using namespace falha_memoria;

namespace {

class FonteMemoria : public FonteBytes {
public:
    // The content is the reader's own, so later writes to the file do not reach a reader already
    // open.
    FonteMemoria(std::string conteudo, std::optional<std::size_t> falhaApos)
        : conteudo_(std::move(conteudo)), falhaApos_(falhaApos) {}

    // Returns 0 at the end. With falhaApos_ set, the bytes before it are delivered first and the
    // next call throws: at 6 of 10 bytes, reads of 4 give 4, then 2, then the error. A content
    // shorter than that point ends normally.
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

class ProgramaRetidoMemoria : public ProgramaRetido {
public:
    // The file must exist by now, since the entry is used without a check; the count it raises
    // makes CopiarArquivo report the destination as in use.
    ProgramaRetidoMemoria(ArquivosMemoria& arquivos, std::wstring caminho)
        : arquivos_(arquivos), caminho_(std::move(caminho)) {
        ++arquivos_.Achar(caminho_)->retido;
    }
    ~ProgramaRetidoMemoria() override {
        // The entry may have been removed while it was held, so it is looked up again and its
        // absence tolerated.
        if (ArquivosMemoria::Arquivo* arquivo = arquivos_.Achar(caminho_)) --arquivo->retido;
    }
    Assinatura Verificar() override {
        arquivos_.verificados.push_back(caminho_);
        // Taken before the hook runs, so that whatever aoVerificar does to the file cannot change
        // the answer of this check.
        Assinatura assinatura = arquivos_.AssinaturaDe(*arquivos_.Achar(caminho_));
        if (arquivos_.aoVerificar) arquivos_.aoVerificar(caminho_);
        return assinatura;
    }

private:
    ArquivosMemoria& arquivos_;
    std::wstring caminho_;
};

class ArquivoEmExameMemoria : public ArquivoEmExame {
public:
    // Signature and bytes are both taken at opening, so Verificar and Ler speak of the same
    // content even if the file changes in between.
    ArquivoEmExameMemoria(ArquivosMemoria& arquivos, std::wstring caminho,
                          const ArquivosMemoria::Arquivo& arquivo)
        : arquivos_(arquivos),
          caminho_(std::move(caminho)),
          assinatura_(arquivos.AssinaturaDe(arquivo)),
          fonte_(arquivo.conteudo, arquivo.falhaAoLerApos) {}
    std::size_t Ler(char* destino, std::size_t n) override { return fonte_.Ler(destino, n); }
    Assinatura Verificar() override {
        arquivos_.verificados.push_back(caminho_);
        return assinatura_;
    }

private:
    ArquivosMemoria& arquivos_;
    std::wstring caminho_;
    Assinatura assinatura_;  // of the content it was opened with
    FonteMemoria fonte_;
};

}  // namespace

// Translates the simulated link flag into the Windows attribute, so that the shared rule
// ArquivoComumDeUmNome decides here too.
bool ComumDeUmNome(const ArquivosMemoria::Arquivo& arquivo) {
    return ArquivoComumDeUmNome(arquivo.ligacao ? atributo::kLigacao : 0, arquivo.nomes);
}

// Matches by plain text prefix, so an entry without a final separator also covers neighbours whose
// names begin alike. The pointer leads into pastasInalcancaveis and is good only while that entry
// stays.
const Falha* ArquivosMemoria::Inalcancavel(const std::wstring& caminho) const {
    for (const auto& [pasta, falha] : pastasInalcancaveis)
        if (caminho.starts_with(pasta)) return &falha;
    return nullptr;
}

bool ArquivosMemoria::Parado(const std::wstring& caminho) const {
    return std::ranges::any_of(pastasParadas, [&](const std::wstring& pasta) { return caminho.starts_with(pasta); });
}

// Stands in for a call that would not return. The queries that use it call it first, so a stalled
// folder wins over an unreachable or absent file.
void ArquivosMemoria::ParaSeParado(const std::wstring& caminho) const {
    if (Parado(caminho)) throw TempoMemoria::ChamadaParada{caminho};
}

// An existing file at the path is reset completely, its flags, signature and holds included. The
// reference lets the caller set further conditions on the new entry. Only the immediate folder is
// added, not its parents.
ArquivosMemoria::Arquivo& ArquivosMemoria::Criar(const std::wstring& caminho, std::string conteudo,
                                                 DataUtc data) {
    CriarPasta(PastaDe(caminho));
    Arquivo& arquivo = arquivos[caminho];
    arquivo = Arquivo{};
    arquivo.conteudo = std::move(conteudo);
    arquivo.escrita = data.Passos();
    return arquivo;
}

// The file must exist. The content is remembered as signed, so a later change to it shows up as
// damage in AssinaturaDe.
void ArquivosMemoria::Assinar(const std::wstring& caminho, Assinatura assinatura) {
    Arquivo* arquivo = Achar(caminho);
    arquivo->assinatura = std::move(assinatura);
    arquivo->conteudoAssinado = arquivo->conteudo;
}

Assinatura ArquivosMemoria::AssinaturaDe(const Arquivo& arquivo) const {
    if (!arquivo.assinatura) return {.situacao = Assinatura::Situacao::Ausente,
                                     .falha = De(TipoDeFalha::Outra, L"Sem assinatura.")};
    // The damage is marked on a copy and worked out at each call, so putting the signed content
    // back makes the signature good again.
    Assinatura assinatura = *arquivo.assinatura;
    if (arquivo.conteudo != arquivo.conteudoAssinado) {
        assinatura.situacao = Assinatura::Situacao::Danificada;
        assinatura.falha = De(TipoDeFalha::Outra, L"O resumo do arquivo não confere.");
    }
    return assinatura;
}

void ArquivosMemoria::CriarPasta(const std::wstring& pasta) { pastas.insert(pasta); }

ArquivosMemoria::Arquivo* ArquivosMemoria::Achar(const std::wstring& caminho) {
    const auto it = arquivos.find(caminho);
    return it == arquivos.end() ? nullptr : &it->second;
}

bool ArquivosMemoria::ArquivoExiste(const std::wstring& caminho) {
    ParaSeParado(caminho);
    return Achar(caminho) != nullptr && !Inalcancavel(caminho);
}

bool ArquivosMemoria::PastaExiste(const std::wstring& pasta) {
    ParaSeParado(pasta);
    return pastas.contains(pasta) && !Inalcancavel(pasta);
}

std::unique_ptr<FonteBytes> ArquivosMemoria::AbrirLeitura(const std::wstring& caminho) {
    ParaSeParado(caminho);
    if (const Falha* falha = Inalcancavel(caminho)) throw Erro(*falha);
    const Arquivo* arquivo = Achar(caminho);
    if (!arquivo) throw Erro(kArquivoAusente);
    return std::make_unique<FonteMemoria>(arquivo->conteudo, arquivo->falhaAoLerApos);
}

std::unique_ptr<ArquivoEmExame> ArquivosMemoria::AbrirParaExame(const std::wstring& caminho) {
    ParaSeParado(caminho);
    if (const Falha* inalcancavel = Inalcancavel(caminho)) throw Erro(*inalcancavel);
    const Arquivo* arquivo = Achar(caminho);
    if (!arquivo) throw Erro(kArquivoAusente);
    if (arquivo->ligacao) throw Erro(kAcessoNegado);
    return std::make_unique<ArquivoEmExameMemoria>(*this, caminho, *arquivo);
}

// The obstacles are tested in order: missing folder, read-only file, file in use, and last a
// folder that takes no new files.
void ArquivosMemoria::GravarAtomico(const std::wstring& caminho, std::string_view bytes) {
    const std::wstring pasta = PastaDe(caminho);
    if (!pastas.contains(pasta)) throw Erro(kCaminhoAusente);
    Arquivo* atual = Achar(caminho);
    if (atual && atual->somenteLeitura) throw Erro(kAcessoNegado);
    if (atual && (atual->abertoPorOutro || atual->emExecucao)) throw Erro(kEmUso);
    if (pastasSomenteLeitura.contains(pasta)) {
        // No temporary file can be made beside it: an existing file is rewritten in place.
        if (!atual) throw Erro(kAcessoNegado);
        // Only the content changes here; the entry keeps its other properties, unlike the
        // replacement below, which starts from a blank one.
        atual->conteudo = std::string(bytes);
        return;
    }
    Arquivo& arquivo = arquivos[caminho];
    arquivo = Arquivo{};
    arquivo.conteudo = std::string(bytes);
}

DadosDoArquivo ArquivosMemoria::LerDados(const std::wstring& caminho) {
    ParaSeParado(caminho);
    if (const Falha* falha = Inalcancavel(caminho)) throw Erro(*falha);
    const Arquivo* arquivo = Achar(caminho);
    // Tells a missing file from a missing folder by its text; both have the type NaoEncontrado.
    if (!arquivo) throw Erro(pastas.contains(PastaDe(caminho)) ? kArquivoAusente : kCaminhoAusente);
    if (arquivo->dadosIlegiveis) throw Erro(kAcessoNegado);
    return {arquivo->escrita, arquivo->conteudo.size()};
}

std::unique_ptr<ProgramaRetido> ArquivosMemoria::Reter(const std::wstring& caminho) {
    const Arquivo* arquivo = Achar(caminho);
    if (const Falha* inalcancavel = Inalcancavel(caminho)) throw Erro(*inalcancavel);
    if (!arquivo) throw Erro(kArquivoAusente);
    if (arquivo->ligacao) throw Erro(kAcessoNegado);
    return std::make_unique<ProgramaRetidoMemoria>(*this, caminho);
}

ResultadoCopia ArquivosMemoria::CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                              bool sobrescrever, const ProgressoCopia& progresso,
                                              const PacienciaDaCopia& paciencia,
                                              const AceitarAssinatura& aceitar) {
    // Each report of the progress, and what the user sees and does after it.
    const auto relatarSempre = [&](std::uint64_t copiados, std::uint64_t total) {
        if (progresso) progresso(copiados, total);
        if (aoProgredir) aoProgredir();
    };
    // Simulated figures are all reported up front, and relatar then stays silent, so the real
    // progress of the copy does not mix with them.
    for (const auto& [copiados, total] : progressoSimulado) relatarSempre(copiados, total);
    const ProgressoCopia relatar = [&](std::uint64_t copiados, std::uint64_t total) {
        if (progressoSimulado.empty()) relatarSempre(copiados, total);
    };
    const Arquivo* fonte = Achar(origem);
    const Arquivo* alvo = Achar(destino);
    const std::wstring pasta = PastaDe(destino);
    using enum TipoDeFalha;
    // A failure imposed on this destination comes last in the chain below, so it applies only when
    // no simulated obstacle stops the copy first.
    const auto imposta = falhasDeCopia.find(destino);
    Falha falha;
    if (const Falha* inalcancavel = Inalcancavel(origem))
        falha = *inalcancavel;
    else if (!fonte)
        falha = kArquivoAusente;
    else if (Parado(origem))
        falha = Parar(paciencia, relatar, 0, 0);
    else if (!pastas.contains(pasta))
        falha = kCaminhoAusente;
    else if (pastasSomenteLeitura.contains(pasta))
        falha = kAcessoNegado;
    else if (alvo && !sobrescrever)
        falha = De(Outra, L"O arquivo já existe.");
    else if (alvo && (alvo->abertoPorOutro || alvo->retido))
        falha = kEmUso;
    else if (imposta != falhasDeCopia.end())
        falha = imposta->second;
    // Kept as an index, not a reference: the callbacks below may start other copies, and a growing
    // list would move its elements.
    const std::size_t registro = copias.size();
    copias.push_back({origem, destino, falha});
    if (falha) return {.falha = falha, .abandonada = Parado(origem)};
    // A snapshot of the source, compared with the live entry once the blocks are through.
    Arquivo copia = *fonte;
    // The copy goes in blocks, the progress heard after each; the user may act meanwhile.
    const std::uint64_t total = copia.conteudo.size();
    relatar(0, total);
    if (aoCopiar) aoCopiar();
    for (std::uint64_t feito = 0; feito < total;) {
        // At least one byte per block, so a block size of 0 still ends. With 10 bytes and blocks
        // of 4, the reports are 4, 8 and 10.
        const std::uint64_t proximo = std::min<std::uint64_t>(total, feito + std::max<std::size_t>(1, blocoDeCopia));
        // A block that would pass the stopping point does not count at all: stopping after 6 with
        // blocks of 4, the copy stalls with 4 done.
        if (copia.paraAoLerApos && proximo > *copia.paraAoLerApos) {
            // The server stops answering: nothing moves until the copy is given up.
            copias[registro].falha = Parar(paciencia, relatar, feito, total);
            return {.falha = copias[registro].falha, .abandonada = true};
        }
        feito = proximo;
        relatar(feito, total);
    }
    // What was read is taken only when the source is still the same version.
    const Arquivo* agora = Achar(origem);
    // Looked up afresh because the callbacks may have rewritten or removed the source; a new write
    // time alone is enough to refuse what was read.
    if (!agora || agora->conteudo != copia.conteudo || agora->escrita != copia.escrita) {
        copias[registro].falha = De(Outra, L"O arquivo aberto não é mais válido.");
        return {copias[registro].falha, true};
    }
    // Holds belong to the source's entry; carried over, they would leave the new file in use for
    // ever.
    copia.retido = 0;
    std::optional<Assinatura> assinatura;
    if (aceitar) {
        // The check is recorded under a temporary name because the destination is still untouched;
        // a refusal leaves it as it was.
        verificados.push_back(destino + L".~tmp");
        assinatura = AssinaturaDe(copia);
        if (!aceitar(*assinatura)) {
            copias[registro].falha = De(Outra, L"O editor do programa não é confiável.");
            return {.falha = copias[registro].falha, .assinatura = std::move(assinatura), .recusada = true};
        }
    }
    // A checked copy is held from its check on, as Reter holds a program.
    const auto reter = [&]() -> std::unique_ptr<ProgramaRetido> {
        if (!assinatura) return nullptr;
        return std::make_unique<ProgramaRetidoMemoria>(*this, destino);
    };
    if (alvo && alvo->emExecucao) {
        // Set aside under a name nobody has, where it keeps running.
        std::wstring afastado;
        // The empty name forces the first pass; after that n rises until a name is free. The first
        // is the destination plus ".~0000000000000001.old", a form that RemoverSobras and
        // AfastadasEmUso recognise.
        for (unsigned n = 1; afastado.empty() || Achar(afastado); ++n) {
            wchar_t digitos[17];
            std::swprintf(digitos, std::size(digitos), L"%016X", n);
            afastado = destino + L".~" + digitos + L".old";
        }
        // The running file moves with its flags, so it still counts as running under the new name;
        // this must come before the destination is overwritten.
        arquivos[afastado] = *alvo;
        arquivos[destino] = copia;
        return {.falha = {}, .postaDeLado = afastado, .assinatura = assinatura, .retido = reter()};
    }
    arquivos[destino] = copia;
    return {.falha = {}, .assinatura = assinatura, .retido = reter()};
}

Falha ArquivosMemoria::Parar(const PacienciaDaCopia& paciencia, const ProgressoCopia& progresso,
                             std::uint64_t feito, std::uint64_t total) {
    if (paciencia.parada <= std::chrono::milliseconds::zero()) throw TempoMemoria::ChamadaParada{};  // it would wait for ever
    // The same figures are reported throughout the wait, as nothing moves, and the caller's own
    // waiting work goes on until the patience is used up.
    tempo_.Esperar(paciencia.parada, [&] {
        if (progresso) progresso(feito, total);
        if (paciencia.enquantoEspera) paciencia.enquantoEspera();
    });
    return FalhaDoPrazo(paciencia.parada);
}

// Removes what earlier copies of this file left behind and returns how many went. Files running or
// open elsewhere, links, and names that merely look similar stay.
std::size_t ArquivosMemoria::RemoverSobras(const std::wstring& arquivo) {
    const std::wstring inicio = arquivo + L".~";
    return std::erase_if(arquivos, [&inicio](const auto& item) {
        const auto& [caminho, dados] = item;
        return caminho.starts_with(inicio) && (caminho.ends_with(L".tmp") || caminho.ends_with(L".old")) &&
               !dados.emExecucao && !dados.abertoPorOutro && ComumDeUmNome(dados);
    });
}

// Lists the set-aside files that RemoverSobras must leave because they are in use, by name without
// the folder.
std::vector<std::wstring> ArquivosMemoria::AfastadasEmUso(const std::wstring& arquivo) {
    std::vector<std::wstring> emUso;
    const std::wstring inicio = arquivo + L".~";
    for (const auto& [caminho, dados] : arquivos) {
        if (caminho.starts_with(inicio) && caminho.ends_with(L".old") && (dados.emExecucao || dados.abertoPorOutro))
            emUso.push_back(NomeDoArquivo(caminho));
    }
    return emUso;
}

}  // namespace plataforma
