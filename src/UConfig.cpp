#include "UConfig.h"

#include <algorithm>
#include <exception>
#include <string>

#include "config/ArquivoConfig.h"
#include "config/Catalogo.h"
#include "config/EntradasConfig.h"
#include "platform/Ansi.h"
#include "platform/Texto.h"

namespace {

// The two switches share a left edge. Where the fonts at hand make one of them too wide for
// the window, both move left together until it ends where the module group above them ends.
void AlinharChaves(plataforma::Formulario& f) {
    plataforma::Controle& remota = f[L"cbConecaoRemota"];
    plataforma::Controle& rest = f[L"cbRoteadorRest"];
    const plataforma::Retangulo grupo = f[L"GroupBox2"].Limites();
    const plataforma::Retangulo a = remota.Limites(), b = rest.Limites();
    const int excesso = std::max(a.esquerda + a.largura, b.esquerda + b.largura) -
                        (grupo.esquerda + grupo.largura);
    if (excesso <= 0) return;
    remota.Posicionar(a.esquerda - excesso, a.topo);
    rest.Posicionar(b.esquerda - excesso, b.topo);
}

}  // namespace

TFconfiguracao::TFconfiguracao(plataforma::Aplicacao& aplicacao, plataforma::Sistema& sistema,
                               plataforma::Formulario* dono)
    : aplicacao_(aplicacao), sistema_(sistema) {
    plataforma::DefFormulario def = DefFconfiguracao();
    def.visivel = false;  // shown by ShowModal, once the handlers are in place
    form_ = aplicacao_.CriarFormulario(def, dono);

    plataforma::Formulario& f = *form_;
    f.AoMostrar = [this] { FormShow(); };
    f[L"SpeedButton4"].AoClicar = [this] { SpeedButton4Click(); };
    f[L"SpeedButton1"].AoClicar = [this] { SpeedButton1Click(); };
    f[L"SpeedButton2"].AoClicar = [this] { SpeedButton2Click(); };
    f[L"SpeedButton3"].AoClicar = [this] { SpeedButton3Click(); };
    AlinharChaves(f);
}

TFconfiguracao::~TFconfiguracao() = default;

int TFconfiguracao::ShowModal() { return form_->MostrarModal(); }

void TFconfiguracao::FormShow() {
    try {
        Carregar();
    } catch (const std::exception& erro) {
        // config.txt could not be read to the end: say so, and keep what was read so far.
        aplicacao_.CaixaMensagem(plataforma::MensagemDe(erro), aplicacao_.Titulo(),
                                 plataforma::Icone::Erro);
    }
    aplicacao_.ProcessarMensagens();
    (*form_)[L"GroupBox1"].Focar();
}

void TFconfiguracao::Carregar() {
    plataforma::Formulario& f = *form_;
    for (const config::ModuleEntry& modulo : config::ModuleCatalogue()) {
        if (!modulo.seletor.empty()) f[modulo.seletor].Marcado(false);
    }
    if (!sistema_.ArquivoExiste(config::CaminhoConfig(sistema_))) return;

    // After a read error the window still shows what was read before it, then reports it.
    config::LeituraDaConfiguracao lido;
    std::exception_ptr erro;
    try {
        config::LeitorLinhas config = config::AbrirConfig(sistema_);
        config::LerParaAConfiguracao(config, sistema_.SeparadorDecimal(), lido);
    } catch (...) {
        erro = std::current_exception();
    }
    if (lido.pastaLocal) f[L"Edit1"].Texto(*lido.pastaLocal);
    if (lido.pastaServidor) f[L"Edit2"].Texto(*lido.pastaServidor);
    f[L"cbConecaoRemota"].Marcado(lido.conexaoRemota.value_or(false));
    f[L"cbRoteadorRest"].Marcado(lido.roteadorRest.value_or(false));
    if (lido.cabecalhoLido) f[L"rbNenhum"].Marcado(true);
    for (const config::SelecaoLida& selecao : lido.selecoes) {
        f[selecao.modulo->seletor].Marcado(true);
        if (!selecao.modulo->campoLegenda.empty())
            f[selecao.modulo->campoLegenda].Texto(selecao.linhaLegenda);
    }
    if (erro) std::rethrow_exception(erro);
}

bool TFconfiguracao::PastaGravavel(const wchar_t* campo, const wchar_t* rotulo) {
    plataforma::Controle& edicao = (*form_)[campo];
    if (plataforma::CabeNaPaginaAnsi(edicao.Texto())) return true;
    aplicacao_.CaixaMensagem(std::wstring(rotulo) +
                                 L" contém caracteres que não podem ser gravados no arquivo de "
                                 L"configuração. Escolha uma pasta com outro nome.",
                             kTituloMsgConfig, plataforma::Icone::Aviso);
    edicao.Focar();
    return false;
}

void TFconfiguracao::SpeedButton4Click() { Gravar(); }

void TFconfiguracao::SpeedButton1Click() {
    if (!gravacaoFalhou_) return Gravar();
    try {
        Gravar();
    } catch (const std::exception& erro) {
        const std::wstring pergunta = L"Não foi possível gravar as configurações:\n" +
                                      plataforma::MensagemDe(erro) +
                                      L"\n\nDeseja sair sem gravar?";
        if (aplicacao_.Perguntar(pergunta, kTituloMsgConfig)) form_->Fechar();
    }
}

void TFconfiguracao::Gravar() {
    plataforma::Formulario& f = *form_;
    // Only an empty text counts as empty: a field of blanks is saved as it stands.
    if (f[L"Edit1"].Texto().empty() || f[L"Edit2"].Texto().empty()) {
        aplicacao_.CaixaMensagem(kMsgInformePastas, kTituloMsgConfig, plataforma::Icone::Nenhum);
        return;
    }
    // A folder written with "?" in place of a character would name another folder.
    if (!PastaGravavel(L"Edit1", L"Pasta Exe Local") ||
        !PastaGravavel(L"Edit2", L"Pasta Exe Servidor"))
        return;

    config::Configuracao configuracao;
    configuracao.pastaLocal = f[L"Edit1"].Texto();
    configuracao.pastaServidor = f[L"Edit2"].Texto();
    configuracao.conexaoRemota = f[L"cbConecaoRemota"].Marcado();
    configuracao.roteadorRest = f[L"cbRoteadorRest"].Marcado();
    for (const config::ModuleEntry& modulo : config::ModuleCatalogue()) {
        if (modulo.seletor.empty() || !f[modulo.seletor].Marcado()) continue;
        configuracao.entradas.push_back(
            {f[modulo.seletor].Dica(),
             modulo.campoLegenda.empty() ? std::wstring() : f[modulo.campoLegenda].Texto()});
    }
    // A failure throws before anything changes: the window stays with everything typed, and
    // "Sair" offers the way out without saving from then on.
    try {
        config::GravarConfig(sistema_, configuracao);
    } catch (...) {
        gravacaoFalhou_ = true;
        throw;
    }
    form_->Fechar();
}

void TFconfiguracao::SpeedButton2Click() { EscolherPasta(L"Edit1"); }

void TFconfiguracao::SpeedButton3Click() { EscolherPasta(L"Edit2"); }

void TFconfiguracao::EscolherPasta(const wchar_t* campo) {
    const std::optional<std::wstring> escolha = aplicacao_.EscolherArquivo(OpenDialog1());
    if (!escolha) return;
    // The user went into the folder and confirmed the preset name: keep the folder only.
    const auto barra = escolha->find_last_of(L"\\/");
    if (barra == std::wstring::npos) return;
    (*form_)[campo].Texto(escolha->substr(0, barra) + L'\\');
    aplicacao_.ProcessarMensagens();
}
