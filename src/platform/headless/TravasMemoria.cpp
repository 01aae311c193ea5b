/*
 * Keeps each held lock as an entry in the travas map, which holders, watches and new attempts all
 * read. TentarTravar hands out a holder whose lifetime is the lock's: building it adds the entry,
 * destroying it removes the entry and the file at that path. A watch sleeps on the fake clock
 * until the entry comes or goes.
 */
#include "platform/headless/TravasMemoria.h"

#include "platform/Caminhos.h"

namespace plataforma {

class TravaMemoria : public TravaDeArquivo {
public:
    TravaMemoria(TravasMemoria& travas, std::wstring caminho) : travas_(travas), caminho_(std::move(caminho)) {
        travas_.travas[caminho_] = {};
    }
    ~TravaMemoria() override {
        travas_.travas.erase(caminho_);
        travas_.arquivos_.arquivos.erase(caminho_);
    }

    void Anotar(AndamentoDaCopia andamento) override {
        travas_.travas[caminho_] = andamento;
        travas_.anotacoes.push_back(andamento);
    }

private:
    TravasMemoria& travas_;
    std::wstring caminho_;
};

// Wakes when the lock's file has come or gone since the watch began or since it last woke,
// as the folder's change notification does.
class VigiaMemoria : public VigiaDeTrava {
public:
    // havia_ is declared last because Ha() reads the two members before it.
    VigiaMemoria(TravasMemoria& travas, std::wstring caminho)
        : travas_(travas), caminho_(std::move(caminho)), havia_(Ha()) {}

    void Aguardar(std::chrono::milliseconds duracao) override {
        // Passar checks the condition before moving the clock, so a change made since the last
        // wake returns at once.
        travas_.tempo_.Passar(duracao, [this] { return Ha() != havia_; });
        havia_ = Ha();
    }

private:
    bool Ha() const { return travas_.travas.contains(caminho_); }

    TravasMemoria& travas_;
    std::wstring caminho_;
    bool havia_;
};

std::unique_ptr<VigiaDeTrava> TravasMemoria::VigiarTrava(const std::wstring& caminhoDaTrava) {
    return std::make_unique<VigiaMemoria>(*this, caminhoDaTrava);
}

TentativaDeTrava TravasMemoria::TentarTravar(const std::wstring& caminhoDaTrava) {
    if (aoTentarTravar) aoTentarTravar();
    const std::wstring pasta = PastaDe(caminhoDaTrava);
    // Checked after the hook, so what other processes just did to the folder or the lock counts in
    // this attempt.
    if (arquivos_.pastas.contains(caminhoDaTrava + L"\\") || !arquivos_.pastas.contains(pasta) ||
        arquivos_.pastasSomenteLeitura.contains(pasta))
        return {};
    ArquivosMemoria::Arquivo* deixado = arquivos_.Achar(caminhoDaTrava);
    if (deixado && !ComumDeUmNome(*deixado)) return {};
    if (const auto it = travas.find(caminhoDaTrava); it != travas.end())
        return {TentativaDeTrava::Situacao::Ocupada, nullptr, it->second};
    // Emptied only once no holder is found, so a busy lock's file keeps its content.
    if (deixado) deixado->conteudo.clear();
    return {TentativaDeTrava::Situacao::Obtida, std::make_unique<TravaMemoria>(*this, caminhoDaTrava), {}};
}

}  // namespace plataforma
