// The screen of a direct launch ("Zarpar.exe Olvar.exe"): nothing at all, unless a message is
// due or a copy lasts long enough to deserve a progress window. Only then is the window layer
// set up, so a quick launch costs no window and never flashes one.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "atualizacao/AtualizaEInicia.h"
#include "platform/Janelas.h"

using FabricaAplicacao = std::function<std::unique_ptr<plataforma::Aplicacao>()>;

// A copy shorter than this shows no progress window.
inline constexpr std::chrono::milliseconds kEsperaAntesDoProgresso{500};

// The progress window's controls.
enum class ControleDoProgresso { Programa, Barra };

// The progress window for the copy of a program (its file name).
plataforma::DefFormulario DefJanelaDeProgresso(const std::wstring& programa);

class TelaDoLancamentoDireto final : public AvisosDoLancamento {
public:
    using Relogio = std::function<std::chrono::steady_clock::time_point()>;

    explicit TelaDoLancamentoDireto(FabricaAplicacao criarAplicacao,
                           Relogio relogio = std::chrono::steady_clock::now);
    ~TelaDoLancamentoDireto() override;

    void Mensagem(const std::wstring& texto) override;
    void Progresso(const std::wstring& programa, std::uint64_t copiados,
                   std::uint64_t total) override;
    void EnquantoEspera() override;

    // The application, once something had to be shown; null until then.
    plataforma::Aplicacao* Aplicacao() const { return aplicacao_.get(); }

private:
    plataforma::Aplicacao& Tela();

    FabricaAplicacao criarAplicacao_;
    Relogio relogio_;
    std::unique_ptr<plataforma::Aplicacao> aplicacao_;
    std::unique_ptr<plataforma::Formulario> janela_;
    std::wstring programa_;  // whose copy the window shows
    std::optional<std::chrono::steady_clock::time_point> inicio_;
};
