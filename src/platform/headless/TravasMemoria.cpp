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

    void Anotar(Andamento andamento) override {
        travas_.travas[caminho_] = andamento;
        travas_.anotacoes.push_back(andamento);
    }

private:
    TravasMemoria& travas_;
    std::wstring caminho_;
};

TentativaDeTrava TravasMemoria::TentarTravar(const std::wstring& caminhoDaTrava) {
    if (aoTentarTravar) aoTentarTravar();
    const std::wstring pasta = PastaDe(caminhoDaTrava);
    if (arquivos_.pastas.contains(caminhoDaTrava + L"\\") || !arquivos_.pastas.contains(pasta) ||
        arquivos_.pastasSomenteLeitura.contains(pasta))
        return {};
    ArquivosMemoria::Arquivo* deixado = arquivos_.Achar(caminhoDaTrava);
    if (deixado && !ComumDeUmNome(*deixado)) return {};
    if (const auto it = travas.find(caminhoDaTrava); it != travas.end())
        return {TentativaDeTrava::Situacao::Ocupada, nullptr, it->second};
    if (deixado) deixado->conteudo.clear();
    return {TentativaDeTrava::Situacao::Obtida, std::make_unique<TravaMemoria>(*this, caminhoDaTrava), {}};
}

}  // namespace plataforma
