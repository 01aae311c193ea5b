/*
 * Answers questions about owners, access lists and links of folders and files from the sets and
 * maps that a test fills, for paths that lie in the in-memory file system. An opened folder takes
 * its answers at that moment and keeps them, so a swap made by aoAbrirPasta does not reach it. It
 * is counted in pastasAbertas from its construction to its destruction, and the object that made
 * it has to outlive it.
 */
#include "platform/headless/DescritoresDeSegurancaMemoria.h"

#include "platform/Caminhos.h"
#include "platform/Falha.h"

namespace plataforma {

namespace {

// What was there when the folder was opened, whatever its name leads to later.
class PastaMemoriaAberta final : public PastaAberta {
public:
    // A file opened so is not counted among the folders held.
    PastaMemoriaAberta(DescritoresDeSegurancaMemoria& descritores, std::wstring pasta, bool reparse,
                       bool arquivo = false)
        : descritores_(descritores), pasta_(std::move(pasta)), reparse_(reparse),
          ilegivel_(descritores.segurancasIlegiveis.contains(pasta_)), retida_(!arquivo) {
        if (const auto s = descritores.segurancas.find(pasta_); s != descritores.segurancas.end())
            seguranca_ = s->second;
        if (retida_) descritores_.pastasAbertas.insert(pasta_);
    }
    ~PastaMemoriaAberta() override {
        // Erases one entry through its iterator; erasing by value would drop the other holders of
        // the same folder from the multiset too.
        if (retida_) descritores_.pastasAbertas.erase(descritores_.pastasAbertas.find(pasta_));
    }

    bool PontoDeReparse() const override { return reparse_; }
    SegurancaDaPasta LerSeguranca() const override {
        if (ilegivel_) throw ErroES("Acesso negado.");
        return seguranca_;
    }

private:
    DescritoresDeSegurancaMemoria& descritores_;
    std::wstring pasta_;
    bool reparse_, ilegivel_, retida_;
    SegurancaDaPasta seguranca_;
};

}  // namespace

bool DescritoresDeSegurancaMemoria::CriarPastaPrivada(const std::wstring& pasta) {
    const std::wstring pai = PastaDe(pasta.substr(0, pasta.size() - 1));
    // A parent such as "C:\" counts as present without being listed; any other must already be in
    // pastas, so nested folders are made from the outside in.
    const bool raiz = pai.size() == 3 && pai[1] == L':';
    if (arquivos_.pastas.contains(pasta) || (!raiz && !arquivos_.pastas.contains(pai)) ||
        pastasQueNaoSeCriam.contains(pasta))
        return false;
    arquivos_.pastas.insert(pasta);
    pastasPrivadas.insert(pasta);
    return true;
}

std::unique_ptr<PastaAberta> DescritoresDeSegurancaMemoria::AbrirPasta(const std::wstring& pasta) {
    if (pastasQueNaoAbrem.contains(pasta)) throw ErroES("Acesso negado.");
    if (!arquivos_.pastas.contains(pasta)) return nullptr;
    auto aberta = std::make_unique<PastaMemoriaAberta>(*this, pasta, pontosDeReparse.contains(pasta));
    if (aoAbrirPasta) aoAbrirPasta(pasta);
    return aberta;
}

std::unique_ptr<PastaAberta> DescritoresDeSegurancaMemoria::AbrirArquivoSemSeguir(const std::wstring& arquivo) {
    const ArquivosMemoria::Arquivo* achado = arquivos_.Achar(arquivo);
    if (!achado) return nullptr;
    return std::make_unique<PastaMemoriaAberta>(*this, arquivo, achado->ligacao, true);
}

}  // namespace plataforma
